#!/usr/bin/env bash
# Loads a tuple set of n rows (default 1000000) from a CSV file through a
# CSVConnection and from the same rows in a .dat file, and prints rows per
# second of each and their ratio.
#   usage: run.sh KALRUN [n]
set -eu
kalrun=$(realpath "$1")
n=${2:-1000000}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v n="$n" 'BEGIN {
  print "Rows = {" > "'"$work"'/rows.dat"
  for (i = 0; i < n; i++) {
    v = ((i * 7919) % 100000) / 1000.0
    printf "%d,n%d,%.3f\n", i, i % 1000, v > "'"$work"'/rows.csv"
    printf "<%d \"n%d\" %.3f>\n", i, i % 1000, v > "'"$work"'/rows.dat"
  }
  print "};" > "'"$work"'/rows.dat"
}'
printf 'CSVConnection c("rows.csv", "");\nRows from CSVRead(c, "");\n' > "$work/csv.dat"
run() {  # DATAFILE: prints seconds
  (cd "$work" && /usr/bin/time -f "%e" -o time "$kalrun" "$here/rows.mod" "$1" > out 2>&1)
  grep -q "^$n\$" "$work/out" || { echo "the run of $1 did not load $n rows:"; cat "$work/out"; exit 1; }
  cat "$work/time"
}
csv=$(run csv.dat)
dat=$(run rows.dat)
awk -v n="$n" -v c="$csv" -v d="$dat" 'BEGIN {
  printf "tuple set of %d rows\n", n
  printf "CSV file:  %.2f s, %.0f rows/s\n", c, n / c
  printf ".dat file: %.2f s, %.0f rows/s\n", d, n / d
  printf "CSV time / .dat time: %.2f\n", c / d
}'

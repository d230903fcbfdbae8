#!/usr/bin/env bash
# Loads an n x n float array (default 2000) from a generated .dat file into
# its element through kalrun, and prints the time and memory per item.
#   usage: run.sh KALRUN [n]
set -eu
kalrun=$(realpath "$1")
n=${2:-2000}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v n="$n" 'BEGIN {
  printf "n = %d;\na = [\n", n
  for (i = 1; i <= n; i++) {
    printf "["
    for (j = 1; j <= n; j++) printf "%s%.3f", (j > 1 ? " " : ""), ((i * 31 + j * 17) % 1000) / 7.0
    printf "]%s\n", (i < n ? "," : "")
  }
  print "];"
}' > "$work/a.dat"
bytes=$(stat -c %s "$work/a.dat")
/usr/bin/time -f "%e %M" -o "$work/time" "$kalrun" "$here/array.mod" "$work/a.dat" > "$work/out" 2>&1
read -r secs kb < "$work/time"
items=$((n * n))
echo "array $n x $n: $items items, data file $((bytes / 1048576)) MB"
awk -v s="$secs" -v kb="$kb" -v items="$items" -v bytes="$bytes" 'BEGIN {
  printf "load and generate: %.2f s, %.0f ns/item, %.1f MB/s\n", s, 1e9 * s / items, bytes / 1048576 / s
  printf "peak memory: %d KB, %.1f bytes/item\n", kb, kb * 1024.0 / items
}'

#!/usr/bin/env bash
# The script bridge's cost: a main block that generates and solves the
# transportation model, against `kalrun -e` followed by a direct solve of the
# LP file in our library.  usage: run.sh BUILD_DIR [n]   (default n = 300)
set -eu
build=$(realpath "$1")
n=${2:-300}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "n = $n;" > "$work/t.dat"
now() { date +%s.%N; }
t0=$(now)
"$build/kalrun" "$here/transport_main.mod" "$work/t.dat" > "$work/main.out"
t1=$(now)
"$build/kalrun" -e "$work/t.lp" "$here/../generate/transport.mod" "$work/t.dat" > /dev/null
"$build/bench/bench_lp_solve" "$work/t.lp" > "$work/direct.out"
t2=$(now)
echo "transportation $n x $n"
awk -v t0="$t0" -v t1="$t1" -v t2="$t2" -v a="$(grep objective "$work/main.out")" -v b="$(cat "$work/direct.out")" 'BEGIN {
  printf "main block:      %s  %.2f s\n", a, t1 - t0
  printf "-e, then solve:  %s  %.2f s\n", b, t2 - t1
  printf "ratio %.2f (target at most 1.5)\n", (t1 - t0) / (t2 - t1)
}'

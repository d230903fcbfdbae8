#!/usr/bin/env bash
# Times `kalrun -e` on the transportation model against `glpsol --check --wlp`
# on the same model in GNU MathProg, and prints the ratios of time and peak
# memory.  usage: run.sh KALRUN [n]   (n origins and n destinations, default 1000)
set -eu
kalrun=$(realpath "$1")
n=${2:-1000}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "n = $n;" > "$work/t.dat"
printf 'data;\nparam n := %s;\nend;\n' "$n" > "$work/t.mpd"
measure() {  # prints "seconds kilobytes"
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" > /dev/null 2>&1
  cat "$work/time"
}
read -r kt km < <(measure "$kalrun" -e "$work/k.lp" "$here/transport.mod" "$work/t.dat")
read -r gt gm < <(measure glpsol --check -m "$here/transport.mpl" -d "$work/t.mpd" --wlp "$work/g.lp")
echo "transportation $n x $n: $((n * n)) columns, $((2 * n * n)) nonzeros"
echo "kalrun -e:          ${kt} s  ${km} KB"
echo "glpsol --check:     ${gt} s  ${gm} KB"
awk -v kt="$kt" -v gt="$gt" -v km="$km" -v gm="$gm" \
  'BEGIN { printf "ratio time %.2f (target 0.2), ratio memory %.2f (target 0.5)\n", kt / gt, km / gm }'

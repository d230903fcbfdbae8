#!/usr/bin/env bash
# Times kalrun (a main block that generates and solves) against glpsol on the
# same MIPs written in GNU MathProg; prints both optima (they must agree) and
# the ratio of the times.  usage: run.sh KALRUN [case ...]
# A case is one of the names below; with none, all of them run.
set -eu
kalrun=$(realpath "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
limit=${MIP_BENCH_LIMIT:-600}

# name model parameters...
cases=(
  "jobshop-6x4 jobshop NbJobs=6 NbMachines=4"
  "jobshop-8x5 jobshop NbJobs=8 NbMachines=5"
  "tsp-15 tsp n=15"
  "tsp-25 tsp n=25"
  "blend-8x4 blend NbIngredients=8 NbProducts=4"
  "blend-10x5 blend NbIngredients=10 NbProducts=5"
  "mis-60 mis n=60 density=20"
  "mis-100 mis n=100 density=10"
  "facility-30x120 facility NbSites=30 NbCustomers=120"
  "gap-8x60 gap NbAgents=8 NbTasks=60"
)

now() { date +%s.%N; }
optimum() { awk '$1 == "optimum" { print $2; exit }' "$1"; }

printf '%-18s %12s %9s %12s %9s %8s\n' case kalrun-opt seconds glpsol-opt seconds ratio
status=0
for c in "${cases[@]}"; do
  read -r name model params <<< "$c"
  if [ $# -gt 0 ]; then
    want=0
    for a in "$@"; do [ "$a" = "$name" ] && want=1; done
    [ $want = 1 ] || continue
  fi
  : > "$work/k.dat"
  printf 'data;\n' > "$work/g.mpd"
  for kv in $params; do
    echo "${kv%%=*} = ${kv#*=};" >> "$work/k.dat"
    echo "param ${kv%%=*} := ${kv#*=};" >> "$work/g.mpd"
  done
  echo 'end;' >> "$work/g.mpd"
  t0=$(now)
  timeout "$limit" "$kalrun" "$here/$model.mod" "$work/k.dat" > "$work/k.out" 2>&1 || true
  t1=$(now)
  timeout "$limit" glpsol -m "$here/$model.mpl" -d "$work/g.mpd" > "$work/g.out" 2>&1 || true
  t2=$(now)
  ko=$(optimum "$work/k.out")
  go=$(optimum "$work/g.out")
  awk -v n="$name" -v ko="${ko:--}" -v go="${go:--}" -v t0="$t0" -v t1="$t1" -v t2="$t2" 'BEGIN {
    printf "%-18s %12s %9.2f %12s %9.2f %8.2f\n", n, ko, t1 - t0, go, t2 - t1, (t1 - t0) / (t2 - t1) }'
  if [ -z "$ko" ] || { [ -n "$go" ] && ! awk -v a="$ko" -v b="$go" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= 1e-6 * (1 + (b < 0 ? -b : b))) }'; }; then
    echo "  optima differ or kalrun gave none" >&2
    status=1
  fi
done
exit $status

#!/usr/bin/env bash
# Solves integer optimisation models (warehouse location, car sequencing,
# graph colouring, a magic-square-like model, a Golomb ruler; two sizes
# each) with the default search of the constraint engine, on one worker
# and on one worker per core, and with Gecode on the same models in
# MiniZinc; prints the best values, the times to reach and to prove them,
# the ratios to Gecode and the speed-up of every core over one worker.
# usage: run.sh BUILD_DIR [case ...]
set -eu
build=$(realpath "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)
exec "$build/bench/bench_restart_search" "$here" "$@"

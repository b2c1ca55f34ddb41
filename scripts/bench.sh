#!/usr/bin/env bash
# Builds the benchmarks (Release, no sanitizers) and runs each inside a fresh
# network namespace with only loopback up. Not part of the test command.
#   ./scripts/bench.sh              every benchmark
#   ./scripts/bench.sh NAME [ARGS]  one benchmark (e.g. dispatch_bench 10)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

if [ "${1:-}" = "--inside-namespace" ]; then
  shift
  ip link set lo up
  if [ $# -gt 0 ]; then
    exec "build/bench/bench/$1" "${@:2}"
  fi
  for program in build/bench/bench/*_bench; do
    echo "=== $(basename "$program")"
    "$program"
  done
  exit 0
fi

# The whole tree is configured (the console's refresh benchmark needs the
# console core), but only the benchmarks and what they link are built.
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTA_BUILD_BENCH=ON \
  -DVANTA_BUILD_TESTS=OFF
targets=()
for source in bench/*_bench.cpp; do
  targets+=(--target "$(basename "$source" .cpp)")
done
cmake --build build/bench -j 3 "${targets[@]}"

if [ "$(id -u)" -eq 0 ]; then
  exec unshare --net "$0" --inside-namespace "$@"
else
  exec unshare --user --map-root-user --net "$0" --inside-namespace "$@"
fi

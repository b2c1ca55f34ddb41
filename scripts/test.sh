#!/usr/bin/env bash
# Builds the whole suite and runs it inside a fresh network namespace.
#   build/asan  everything, with AddressSanitizer and UndefinedBehaviorSanitizer
#   build/tsan  the projector link library, the console core and their tests,
#               with ThreadSanitizer (no Qt)
#   build/fuzz  libFuzzer targets over the library's reply checkers (clang)
#   build/plain everything, optimised (Release) without sanitizers, as the
#               operator's build is, and the benchmark programs (built, not
#               run); apart from build/release, which
#               scripts/run.sh builds and runs the console from
# The trees' tests run one tree after another: tests that take machine-wide
# names (port 25, process names, the one-instance lock) are kept apart within a
# tree by CTest and never meet a copy of themselves from another tree. Every
# tree is built before any test runs: tests that wait on real time must not
# share the processors with a compiler.
# Exits non-zero when the layout check, any build step or test fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

if [ "${1:-}" = "--inside-namespace" ]; then
  # Fresh network namespace: only loopback, brought up here. A private mount of
  # /run/netns keeps the test namespaces out of the host's view.
  ip link set lo up
  mkdir -p /run/netns
  mount -t tmpfs -o mode=0755 tmpfs /run/netns
  jobs=$(nproc)
  status=0
  for tree in build/asan build/tsan build/fuzz build/plain; do
    echo "=== ctest $tree"
    if ! ctest --test-dir "$tree" --output-on-failure -j "$jobs" --timeout 600; then
      status=1
    fi
  done
  exit $status
fi

./scripts/setup.sh

# Layout drift fails the run before any build: every C++ file of the sources
# must read as clang-format 14 lays it out by the project's .clang-format.
find beamwire bench console fuzz hashgate platform tests tools watch -name '*.cpp' -o -name '*.h' |
  sort | xargs clang-format-14 --dry-run --Werror

jobs=$(nproc)
# Every tree builds with warnings as errors.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTA_SANITIZE=ON -DVANTA_WERROR=ON
cmake --build build/asan -j "$jobs"

cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTA_TSAN=ON -DVANTA_NO_QT=ON \
  -DVANTA_WERROR=ON
cmake --build build/tsan -j "$jobs"

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTA_FUZZ=ON -DVANTA_WERROR=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build build/fuzz -j "$jobs"

# The plain tree also builds every benchmark program, so a change that breaks
# one fails here; running them stays with scripts/bench.sh.
cmake -S . -B build/plain -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTA_WERROR=ON -DVANTA_BUILD_BENCH=ON
cmake --build build/plain -j "$jobs"

if [ "$(id -u)" -eq 0 ]; then
  exec unshare --net --mount --propagation private "$0" --inside-namespace
else
  exec unshare --user --map-root-user --net --mount --propagation private "$0" --inside-namespace
fi

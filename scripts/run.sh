#!/usr/bin/env bash
# Builds every deliverable into build/release/program and starts the console
# from its program folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

./scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTA_BUILD_TESTS=OFF
cmake --build build/release -j "$(nproc)"

console="build/release/program/Lumerix Vanta+"
if [ ! -x "$console" ]; then
  echo "Built the libraries into build/release/program; the console window is not built yet."
  exit 0
fi
exec "$console" "$@"

#!/usr/bin/env bash
# Pictures of the mail settings, system settings and About windows over sample
# files, one set per language, under Xvfb (a real X server, not the offscreen
# platform), inside a network namespace of its own. Writes
# mail_setting_{ja,en}.png, system_settings_{ja,en}.png and about_{ja,en}.png
# into the folder given (default: build/screenshots).
#   tools/screenshots/prefs_windows.sh [out-dir]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$(realpath -m "${1:-$top/build/screenshots}")
mkdir -p "$out"
tree="$top/build/asan"
if [ ! -f "$tree/build.ninja" ]; then
  cmake -S "$top" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTA_SANITIZE=ON
fi
cmake --build "$tree" -j3 --target prefs_windows_shot
shot="$tree/tests/prefs_windows_shot"
if [ "$(id -u)" -eq 0 ]; then ns=(unshare --net); else ns=(unshare --user --map-root-user --net); fi
for lang in 0 1; do
  ASAN_OPTIONS=detect_leaks=0 "${ns[@]}" xvfb-run -a -s "-screen 0 1024x768x24" "$shot" "$lang" "$out"
done

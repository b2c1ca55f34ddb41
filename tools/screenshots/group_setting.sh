#!/usr/bin/env bash
# Pictures of the group window in edit mode with a varied week, one per
# language, under Xvfb (a real X server, not the offscreen platform), inside a
# network namespace of its own. Writes group_setting_ja.png and group_setting_en.png
# into the folder given (default: build/screenshots).
#   tools/screenshots/group_setting.sh [out-dir]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$(realpath -m "${1:-$top/build/screenshots}")
mkdir -p "$out"
tree="$top/build/asan"
if [ ! -f "$tree/build.ninja" ]; then
  cmake -S "$top" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTA_SANITIZE=ON
fi
cmake --build "$tree" -j3 --target group_setting_shot
shot="$tree/tests/group_setting_shot"
if [ "$(id -u)" -eq 0 ]; then ns=(unshare --net); else ns=(unshare --user --map-root-user --net); fi
for lang in 0 1; do
  name=$([ "$lang" = 0 ] && echo ja || echo en)
  ASAN_OPTIONS=detect_leaks=0 "${ns[@]}" xvfb-run -a -s "-screen 0 1280x800x24" "$shot" "$lang" "$out/group_setting_$name.png"
done

#!/usr/bin/env bash
# Pictures of the message boxes an IP set-up ends with when the projector
# answers elsewhere, one per language, under Xvfb inside a network namespace
# of its own. Writes ip_elsewhere_ja.png, ip_elsewhere_en.png,
# ip_registered_ja.png and ip_registered_en.png into the folder given
# (default: build/screenshots).
#   tools/screenshots/ip_assign_boxes.sh [out-dir]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$(realpath -m "${1:-$top/build/screenshots}")
mkdir -p "$out"
tree="$top/build/asan"
if [ ! -f "$tree/build.ninja" ]; then
  cmake -S "$top" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTA_SANITIZE=ON
fi
cmake --build "$tree" -j3 --target ip_assign_box_shot
shot="$tree/tools/screenshots/ip_assign_box_shot"
if [ "$(id -u)" -eq 0 ]; then ns=(unshare --net); else ns=(unshare --user --map-root-user --net); fi
for lang in 0 1; do
  name=$([ "$lang" = 0 ] && echo ja || echo en)
  for box in elsewhere registered; do
    ASAN_OPTIONS=detect_leaks=0 "${ns[@]}" xvfb-run -a -s "-screen 0 1280x800x24" "$shot" "$lang" "$box" "$out/ip_${box}_$name.png"
  done
done

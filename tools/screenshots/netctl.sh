#!/usr/bin/env bash
# Pictures of the remote-controller and Overtext windows, one per language,
# under Xvfb inside a network namespace of its own. Writes remote_ja.png,
# remote_en.png, overtext_ja.png and overtext_en.png into the folder given
# (default: build/screenshots).
#   tools/screenshots/netctl.sh [out-dir]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$(realpath -m "${1:-$top/build/screenshots}")
mkdir -p "$out"
tree="$top/build/asan"
if [ ! -f "$tree/build.ninja" ]; then
  cmake -S "$top" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTA_SANITIZE=ON
fi
cmake --build "$tree" -j3 --target netctl_shot
shot="$tree/tools/screenshots/netctl_shot"
if [ "$(id -u)" -eq 0 ]; then ns=(unshare --net); else ns=(unshare --user --map-root-user --net); fi
for lang in 0 1; do
  name=$([ "$lang" = 0 ] && echo ja || echo en)
  for window in remote overtext; do
    ASAN_OPTIONS=detect_leaks=0 "${ns[@]}" xvfb-run -a -s "-screen 0 1280x800x24" "$shot" "$lang" "$window" "$out/${window}_$name.png"
  done
done

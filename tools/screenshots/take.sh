#!/usr/bin/env bash
# Takes the pictures of one window, one per language, under Xvfb (a real X
# server, not the offscreen platform), inside a network namespace of its own.
# Builds the picture program TARGET of the asan tree and writes
# NAME_ja.png and NAME_en.png into the folder given (default: build/screenshots).
# ARGs after "--" go to the program between the language and the picture's
# file, for a program that shows one of several windows or boxes.
#   tools/screenshots/take.sh TARGET NAME [out-dir] [-- ARG...]
set -euo pipefail
target=$1
name=$2
shift 2
given=
if [ $# -gt 0 ] && [ "$1" != -- ]; then
  given=$1
  shift
fi
if [ $# -gt 0 ]; then shift; fi # the "--"
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$(realpath -m "${given:-$top/build/screenshots}")
mkdir -p "$out"
tree="$top/build/asan"
if [ ! -f "$tree/build.ninja" ]; then
  cmake -S "$top" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTA_SANITIZE=ON
fi
cmake --build "$tree" -j3 --target "$target"
shot="$tree/tools/screenshots/$target"
if [ "$(id -u)" -eq 0 ]; then ns=(unshare --net); else ns=(unshare --user --map-root-user --net); fi
for lang in 0 1; do
  suffix=$([ "$lang" = 0 ] && echo ja || echo en)
  ASAN_OPTIONS=detect_leaks=0 "${ns[@]}" xvfb-run -a -s "-screen 0 1280x800x24" "$shot" "$lang" "$@" "$out/${name}_$suffix.png"
done

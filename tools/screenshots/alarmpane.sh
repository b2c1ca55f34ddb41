#!/usr/bin/env bash
# Screenshots of Alarmpane under Xvfb, one per language value (0 Japanese,
# 1 English), each on a small list file written here as Watchpost writes it.
#   tools/screenshots/alarmpane.sh [program folder] [output folder]
# Defaults: build/asan/program and build/screenshots. Needs xvfb and
# imagemagick (scripts/setup.sh installs both).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
program=$(realpath "${1:-$top/build/asan/program}")
out=$(realpath -m "${2:-$top/build/screenshots}")
mkdir -p "$out"

name=ManageFile20061225143005.csv
for lang in 0 1; do
  work=$(mktemp -d)
  printf '"00:11:22:33:44:55","Hall ""A"""\r\n"00:C0:9F:12:34:56","会議室 プロジェクター"\r\n"00:C0:9F:AB:CD:EF","Lecture room 3"\r\n' \
    >"$work/$name"
  shot="$out/alarmpane-$lang.png"
  # Inside the virtual display: start the dialog in the list's folder, wait
  # until it has taken its list, let it paint, take the screen, end it.
  env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 640x360x24" bash -c '
    cd "$1"
    "$2" "$3" "$4" &
    pid=$!
    for _ in $(seq 100); do [ -e "$3" ] || break; sleep 0.1; done
    sleep 1
    import -window root "$5"
    kill "$pid"
    wait "$pid" || true
  ' bash "$work" "$program/Alarmpane" "$name" "$lang" "$shot"
  rm -rf "$work"
  echo "$shot"
done

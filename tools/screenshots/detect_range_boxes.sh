#!/usr/bin/env bash
# Pictures of the message boxes shown while the projector search does not
# read DevRangeSetting.csv (a link, a file the console may not read, a line
# longer than 1023 characters), one per language: the box the detection
# ranges window opens with (detect_range_link_open_ja.png, ..._en.png), the
# one its OK ends with (detect_range_link_save_*.png) and the one the
# projector search shows (detect_range_link_search_*.png); the same for
# "unreadable" and "longline" in place of "link" (see take.sh).
#   tools/screenshots/detect_range_boxes.sh [out-dir]
set -euo pipefail
for what in link unreadable longline; do
  for step in open save search; do
    "$(dirname "$0")/take.sh" detect_range_box_shot "detect_range_${what}_$step" "${1:-}" -- "$what-$step"
  done
done

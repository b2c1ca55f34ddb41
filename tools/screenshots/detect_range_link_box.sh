#!/usr/bin/env bash
# Pictures of the message box OK in the detection ranges window ends with when
# DevRangeSetting.csv is a link, one per language (detect_range_link_ja.png,
# detect_range_link_en.png; see take.sh).
#   tools/screenshots/detect_range_link_box.sh [out-dir]
exec "$(dirname "$0")/take.sh" detect_range_link_box_shot detect_range_link "$@"

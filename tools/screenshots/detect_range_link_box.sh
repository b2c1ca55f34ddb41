#!/usr/bin/env bash
# Pictures of the message boxes shown while DevRangeSetting.csv is a link, one
# per language: the one OK in the detection ranges window ends with
# (detect_range_link_ja.png, detect_range_link_en.png) and the one the
# projector search shows (detect_range_link_search_ja.png,
# detect_range_link_search_en.png; see take.sh).
#   tools/screenshots/detect_range_link_box.sh [out-dir]
set -euo pipefail
"$(dirname "$0")/take.sh" detect_range_link_box_shot detect_range_link "${1:-}" -- save
"$(dirname "$0")/take.sh" detect_range_link_box_shot detect_range_link_search "${1:-}" -- search

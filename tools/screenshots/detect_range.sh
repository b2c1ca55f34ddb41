#!/usr/bin/env bash
# Pictures of the detection ranges window with a few stored ranges, one per
# language (detect_range_ja.png, detect_range_en.png; see take.sh).
#   tools/screenshots/detect_range.sh [out-dir]
exec "$(dirname "$0")/take.sh" detect_range_shot detect_range "$@"

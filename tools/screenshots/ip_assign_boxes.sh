#!/usr/bin/env bash
# Pictures of the message boxes an IP set-up ends with when the projector
# answers elsewhere, or is not found while the look-up by MAC cannot read
# DevRangeSetting.csv (a link, a file the console may not read, a line longer
# than 1023 characters), one per language (ip_elsewhere_ja.png,
# ip_elsewhere_en.png, ip_registered_*.png, ip_unreachable_*.png,
# ip_unreadable_*.png, ip_longline_*.png; see take.sh).
#   tools/screenshots/ip_assign_boxes.sh [out-dir]
set -euo pipefail
for box in elsewhere registered unreachable unreadable longline; do
  "$(dirname "$0")/take.sh" ip_assign_box_shot "ip_$box" "${1:-}" -- "$box"
done

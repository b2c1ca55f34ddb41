#!/usr/bin/env bash
# Pictures of the message boxes an IP set-up ends with when the projector
# answers elsewhere, or is not found while DevRangeSetting.csv is a link, one
# per language (ip_elsewhere_ja.png, ip_elsewhere_en.png, ip_registered_ja.png,
# ip_registered_en.png, ip_unreachable_ja.png, ip_unreachable_en.png; see
# take.sh).
#   tools/screenshots/ip_assign_boxes.sh [out-dir]
set -euo pipefail
for box in elsewhere registered unreachable; do
  "$(dirname "$0")/take.sh" ip_assign_box_shot "ip_$box" "${1:-}" -- "$box"
done

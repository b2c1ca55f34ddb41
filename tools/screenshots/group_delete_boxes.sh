#!/usr/bin/env bash
# Pictures of the message box a group delete ends with when the group's
# projectors cannot leave it, one per language (group_delete_toolong_ja.png,
# group_delete_toolong_en.png, group_delete_notwritten_ja.png,
# group_delete_notwritten_en.png; see take.sh).
#   tools/screenshots/group_delete_boxes.sh [out-dir]
set -euo pipefail
for box in toolong notwritten; do
  "$(dirname "$0")/take.sh" group_delete_box_shot "group_delete_$box" "${1:-}" -- "$box"
done

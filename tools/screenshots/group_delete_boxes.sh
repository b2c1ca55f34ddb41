#!/usr/bin/env bash
# Pictures of the message box a group delete ends with when the group's
# projectors cannot leave it (group_delete_toolong_ja.png,
# group_delete_toolong_en.png, group_delete_notwritten_ja.png,
# group_delete_notwritten_en.png), and of the box that refuses a rename while
# ScheSetting.csv holds 201 groups, naming the two names a stopped rename left
# or, after a restart, without them (group_rename_named_*.png,
# group_rename_unnamed_*.png), one per language (see take.sh).
#   tools/screenshots/group_delete_boxes.sh [out-dir]
set -euo pipefail
for box in toolong notwritten; do
  "$(dirname "$0")/take.sh" group_delete_box_shot "group_delete_$box" "${1:-}" -- "$box"
done
for box in named unnamed; do
  "$(dirname "$0")/take.sh" group_delete_box_shot "group_rename_$box" "${1:-}" -- "rename$box"
done

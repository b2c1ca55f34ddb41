#!/usr/bin/env bash
# Pictures of the message boxes the group window shows when ProjSetting.csv
# stands in the way of a group's projectors, one per language (see take.sh;
# group_delete_BOX_ja.png and group_delete_BOX_en.png): the box a delete ends
# with (toolong, notwritten, unreadable, damaged, unchecked), the refusal of a
# rename (rename-toolong, rename-notwritten, rename-unreadable,
# rename-unchecked) and the question before an add of a name projectors still
# carry (join) or a rename to it (renamejoin); and of
# the box that refuses a rename while ScheSetting.csv holds 201 groups, naming
# the two names a stopped rename left or, after a restart, without them, or
# naming a line of ProjSetting.csv too long to read (group_rename_named_*.png,
# group_rename_unnamed_*.png, group_rename_namedline_*.png). Each run also prints
# the box's buttons as a screen reader and the keyboard find them.
#   tools/screenshots/group_delete_boxes.sh [out-dir]
set -euo pipefail
for box in toolong notwritten unreadable damaged unchecked rename-toolong rename-notwritten rename-unreadable \
  rename-unchecked join renamejoin; do
  "$(dirname "$0")/take.sh" group_delete_box_shot "group_delete_$box" "${1:-}" -- "$box"
done
for box in named unnamed namedline; do
  "$(dirname "$0")/take.sh" group_delete_box_shot "group_rename_$box" "${1:-}" -- "rename$box"
done

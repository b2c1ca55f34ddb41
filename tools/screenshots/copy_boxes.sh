#!/usr/bin/env bash
# Pictures of the box a configuration window shows when its change needs the
# data file as it was kept beside it first and a folder stands where that copy
# goes, one per language (see take.sh; copy_BOX_ja.png and copy_BOX_en.png):
# the projector window's Save (projector), the group window's Add, Save under
# the same name and rename (group-add, group-save, group-rename). Each run
# also prints the box's buttons as a screen reader and the keyboard find them.
#   tools/screenshots/copy_boxes.sh [out-dir]
set -euo pipefail
for box in projector group-add group-save group-rename; do
  "$(dirname "$0")/take.sh" copy_box_shot "copy_$box" "${1:-}" -- "$box"
done

#!/usr/bin/env bash
# Pictures of the message box the start-up shows when a folder stands under
# the name of ScheSetting.csv or ProjSetting.csv, one per language
# (start_file_schedule_ja.png, start_file_projectors_en.png, ...; see
# take.sh). Each run also prints the box's buttons as a screen reader and the
# keyboard find them.
#   tools/screenshots/start_file_boxes.sh [out-dir]
set -euo pipefail
for box in schedule projectors; do
  "$(dirname "$0")/take.sh" start_file_box_shot "start_file_$box" "${1:-}" -- "$box"
done

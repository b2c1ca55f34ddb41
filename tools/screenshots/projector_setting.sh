#!/usr/bin/env bash
# Pictures of the projector window in edit mode and of the context menu's
# group choice, one per language (projector_setting_ja.png,
# projector_setting_en.png, join_group_ja.png, join_group_en.png; see take.sh).
#   tools/screenshots/projector_setting.sh [out-dir]
set -euo pipefail
"$(dirname "$0")/take.sh" projector_setting_shot projector_setting "$@"
exec "$(dirname "$0")/take.sh" join_group_shot join_group "$@"

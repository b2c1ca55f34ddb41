#!/usr/bin/env bash
# Pictures of the group window in edit mode with a varied week, one per
# language (group_setting_ja.png, group_setting_en.png; see take.sh).
#   tools/screenshots/group_setting.sh [out-dir]
exec "$(dirname "$0")/take.sh" group_setting_shot group_setting "$@"

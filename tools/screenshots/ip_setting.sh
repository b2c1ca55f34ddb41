#!/usr/bin/env bash
# Pictures of the IP setting window for a module that answered with its mask
# and gateway, one per language (ip_setting_ja.png, ip_setting_en.png; see
# take.sh).
#   tools/screenshots/ip_setting.sh [out-dir]
exec "$(dirname "$0")/take.sh" ip_setting_shot ip_setting "$@"

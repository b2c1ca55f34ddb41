#!/usr/bin/env bash
# Pictures of the mail settings, system settings and About windows over sample
# files, one per language (mail_setting_{ja,en}.png, system_settings_{ja,en}.png,
# about_{ja,en}.png; see take.sh).
#   tools/screenshots/prefs_windows.sh [out-dir]
set -euo pipefail
here=$(dirname "$0")
for window in mail_setting system_settings about; do
  "$here/take.sh" "${window}_shot" "$window" "$@"
done

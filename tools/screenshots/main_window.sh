#!/usr/bin/env bash
# Pictures of the main window with a dozen projectors in mixed states, one per
# language (main_window_ja.png, main_window_en.png; see take.sh).
#   tools/screenshots/main_window.sh [out-dir]
exec "$(dirname "$0")/take.sh" main_window_shot main_window "$@"

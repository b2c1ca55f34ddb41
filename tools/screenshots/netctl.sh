#!/usr/bin/env bash
# Pictures of the remote-controller and Overtext windows, one per language
# (remote_ja.png, remote_en.png, overtext_ja.png, overtext_en.png; see
# take.sh).
#   tools/screenshots/netctl.sh [out-dir]
set -euo pipefail
for window in remote overtext; do
  "$(dirname "$0")/take.sh" netctl_shot "$window" "${1:-}" -- "$window"
done

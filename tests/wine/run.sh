#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's own prefix (32- or
# 64-bit, as WINEARCH says). The prefix lives in a scratch folder of the
# build tree and maps no drive to "/" or to a home folder; drive D: points at
# a scratch folder instead.
#   WINEPREFIX  prefix folder (made on first use)
#   HW_SCRATCH  scratch folder for test drives
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=prefix.sh
source "$here/prefix.sh"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
hw_prepare_prefix
hw_start_session
program=$(hw_windows_path "$1")
shift
hw_wine "$program" "$@"

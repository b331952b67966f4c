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
host_program=$1
program=$(hw_windows_path "$1")
shift

# Every test program writes something as soon as it runs. A run that fails
# having written nothing is Wine failing to start the program (a broken
# prefix, a loader that could not run): the log says so, with Wine's exit
# code, rather than showing a failed test without a word.
output=$(mktemp)
exit_code=$(mktemp)
trap 'rm -f "$output" "$exit_code"' EXIT
{
  set +e
  hw_wine "$program" "$@"
  echo $? > "$exit_code"
} 2>&1 | tee "$output"
status=$(cat "$exit_code")
if [ "$status" -ne 0 ] && [ ! -s "$output" ]; then
  echo "tests/wine/run.sh: Wine failed to start $host_program: it ended with exit code $status before the program wrote anything"
fi
exit "$status"

#!/usr/bin/env bash
# Wall time of one full kcreport run under Wine, started as hwcheck starts it
# (the batch line in a work folder), beside WMI's way to the same memory fact
# and beside Wine's own start-up cost.
#   bench.sh [KCREPORT_EXE] [RUNS]
#     KCREPORT_EXE  default: build/kc/bin/kcreport.exe, else the shipped build's
#                   where 32-bit Wine runs, else the 64-bit test build's
#     RUNS          timed runs per command after one warm-up (default 15)
#   WINEPREFIX      default: a prefix beside the exe's build tree
# Prints min / median / max wall milliseconds per command.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

exe=${1:-}
if [ -z "$exe" ]; then
  source "$root/scripts/wine-arch.sh"
  hw_choose_build
  for candidate in "$root/build/kc/bin/kcreport.exe" "$root/build/$HW_PRESET/bin/kcreport.exe"; do
    [ -f "$candidate" ] && exe=$candidate && break
  done
fi
runs=${2:-15}
# shellcheck source=bench-common.sh
source "$here/bench-common.sh"
bench_work_folder ravovuv-bench
printf '%s' 'kcreport /r kcp /ini /SILENT /HW /NOICONS cpu.rpf' > "$work/ravovuv.bat"

now_ns() { date +%s%N; }
measure() {  # measure LABEL COMMAND...
  local label=$1
  shift
  "$@" </dev/null >/dev/null 2>&1 || true
  local times=() i start end
  for ((i = 0; i < runs; i++)); do
    start=$(now_ns)
    "$@" </dev/null >/dev/null 2>&1 || true
    end=$(now_ns)
    times+=($(( (end - start) / 1000000 )))
  done
  local sorted
  sorted=$(printf '%s\n' "${times[@]}" | sort -n)
  local min median max
  min=$(sed -n 1p <<<"$sorted")
  median=$(sed -n "$(( (runs + 1) / 2 ))p" <<<"$sorted")
  max=$(sed -n "${runs}p" <<<"$sorted")
  printf '%-44s min %5d ms   median %5d ms   max %5d ms\n' "$label" "$min" "$median" "$max"
}

rm -f Reports/kcp.ini
echo "wall time under Wine, $runs runs each:"
measure "kcreport via ravovuv.bat (full report)" hw_wine cmd /c ravovuv.bat
[ -f Reports/kcp.ini ] || { echo "no report was written" >&2; exit 1; }
measure "kcreport.exe started directly" hw_wine kcreport.exe /r kcp /ini /SILENT /HW /NOICONS cpu.rpf
measure "WMI: wmic memorychip get capacity" hw_wine wmic memorychip get capacity
measure "Wine start-up alone: cmd /c exit" hw_wine cmd /c exit

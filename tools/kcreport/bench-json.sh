#!/usr/bin/env bash
# Wall time of "kcreport /json" under Wine beside the same facts from WMI's
# command-line client: wmic for the OS, CPU, memory chips, disk drives and
# video controllers, one wmic run per class, in one go. A benchmark, not a
# test: it prints figures and checks nothing but that each command ran.
#   bench-json.sh [KCREPORT_EXE] [RUNS]
#     KCREPORT_EXE  default: the shipped build's where 32-bit Wine runs,
#                   else the 64-bit test build's
#     RUNS          timed runs per command after one warm-up (default 10)
#   WINEPREFIX      default: a prefix beside the exe's build tree
# Prints min / median / max wall milliseconds per command and the ratio of
# the medians.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

exe=${1:-}
if [ -z "$exe" ]; then
  source "$root/scripts/wine-arch.sh"
  hw_choose_build
  exe=$root/build/$HW_PRESET/bin/kcreport.exe
fi
runs=${2:-10}
# shellcheck source=bench-common.sh
source "$here/bench-common.sh"
bench_work_folder kcreport-json-bench

# The facts kcreport /json gives, class by class; a query wmic refuses is
# retried with fewer properties, then left out of the timing.
wmi_queries=(
  "os get caption,version,buildnumber,osarchitecture"
  "cpu get name,numberofcores,numberoflogicalprocessors"
  "memorychip get capacity,manufacturer,speed,partnumber|memorychip get capacity"
  "diskdrive get model,size,interfacetype"
  "path win32_videocontroller get name,adapterram"
)
working=()
for choices in "${wmi_queries[@]}"; do
  IFS='|' read -r -a tries <<<"$choices"
  found=
  for query in "${tries[@]}"; do
    # shellcheck disable=SC2086
    if hw_wine wmic $query </dev/null >wmic.out 2>&1 && [ -s wmic.out ]; then
      found=$query
      break
    fi
    echo "wmic $query: fails under this Wine"
  done
  [ -n "$found" ] && working+=("$found") || echo "  class left out of the timing"
done

kcreport_json() { hw_wine kcreport.exe /json >kcreport.json 2>/dev/null </dev/null; }
wmic_all() {
  local query
  for query in "${working[@]}"; do
    # shellcheck disable=SC2086
    hw_wine wmic $query </dev/null >/dev/null 2>&1
  done
}

now_ns() { date +%s%N; }
declare -A medians
measure() {  # measure LABEL COMMAND...
  local label=$1
  shift
  "$@" || true
  local times=() i start end
  for ((i = 0; i < runs; i++)); do
    start=$(now_ns)
    "$@" || true
    end=$(now_ns)
    times+=($(( (end - start) / 1000000 )))
  done
  local sorted min median max
  sorted=$(printf '%s\n' "${times[@]}" | sort -n)
  min=$(sed -n 1p <<<"$sorted")
  # Median: the middle run, or the mean of the two middle runs.
  local a b
  a=$(sed -n "$(( (runs + 1) / 2 ))p" <<<"$sorted")
  b=$(sed -n "$(( runs / 2 + 1 ))p" <<<"$sorted")
  median=$(( (a + b) / 2 ))
  max=$(sed -n "${runs}p" <<<"$sorted")
  medians[$label]=$median
  printf '%-52s min %5d ms   median %5d ms   max %5d ms\n' "$label" "$min" "$median" "$max"
}

echo "wall time under Wine ($WINEARCH), $runs runs each; wmic queries timed:"
printf '  wmic %s\n' "${working[@]}"
measure "kcreport /json" kcreport_json
head -c 1 kcreport.json | grep -q '{' || { echo "kcreport /json wrote no JSON" >&2; exit 1; }
wmic_label="wmic, ${#working[@]} queries in a row"
measure "$wmic_label" wmic_all
measure "Wine start-up alone: cmd /c exit" hw_wine cmd /c exit
k=${medians["kcreport /json"]}
w=${medians[$wmic_label]}
awk -v k="$k" -v w="$w" 'BEGIN { if (k > 0) printf "WMI / kcreport median ratio: %.1fx\n", w / k }'

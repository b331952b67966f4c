#!/usr/bin/env bash
# Start to result with the real report tool, next to the pace's floor.
# Each run starts hwcheck.exe in a warm Wine prefix and watches it with
# pace_watch (polling from outside) up to its result text, then prints
#   result    seconds from the start command to the result text;
#   floor     what the pace alone needs: Wine's start-up (a program that
#             starts and ends at once, timed just before, median of three)
#             + the random waits the bar made while the report was missing
#             + 20 ms for each step from the position the bar had when the
#             report appeared to 100;
#   over      result - floor (the goal: at most 1 s);
#   per step  processor time of hwcheck (all its threads: the bar's repaint,
#             the monitor, the animation meanwhile) and of the Wine server
#             from the first 20 ms step after the report to the bar at 100,
#             divided by those steps.
# Each run also says when the window showed, the report appeared and the
# bar reached 100, counted from the start command.
# Usage: tools/measure/result-time.sh [runs]   (default 1; the median
# follows when there are more). HW_MEASURE_BUILD names another build folder
# (hwcheck.exe and pace_watch.exe in its bin/). Virtual display, own prefix.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
runs=${1:-1}
source "$root/tools/measure/measure-setup.sh"
hw_measure_setup result-time hwcheck pace_watch
watch() { hw_wine "$(hw_windows_path "$build/bin/pace_watch.exe")" "$@" | tr -d '\r'; }
report='D:\ravovuv\Reports\kcp.ini'

# Every 20 ms until the program ends: time, processor nanoseconds of all of
# the program's threads, and of the Wine server.
sample_cpu() {
  local pid=$1 server=$2 out=$3 task ns total server_ns
  while [ -d "/proc/$pid" ]; do
    total=0
    for task in /proc/"$pid"/task/*/schedstat; do
      read -r ns _ < "$task" 2>/dev/null && total=$((total + ns))
    done
    read -r server_ns _ < "/proc/$server/schedstat" 2>/dev/null || server_ns=0
    echo "$EPOCHREALTIME $total $server_ns" >> "$out"
    sleep 0.02
  done
}

# The process of this prefix whose command line names $1.
find_pid() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    tr '\0' '\n' 2>/dev/null < "$environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    case "$(tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null; cat "/proc/$pid/comm" 2>/dev/null)" in
      *"$1"*) echo "$pid"; return 0 ;;
    esac
  done
  return 1
}

results="$HW_SCRATCH/results"
: > "$results"
for run in $(seq 1 "$runs"); do
  hw_wineserver -k 2>/dev/null || true
  hw_wineserver -w 2>/dev/null || true
  rm -rf "$HW_SCRATCH/d/ravovuv"
  hw_wineserver -p
  watch noop  # starts the prefix's own processes; not timed
  starts=()
  for _ in 1 2 3; do
    begin=$EPOCHREALTIME
    watch noop
    starts+=("$(awk -v a="$begin" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }')")
  done
  wine_start=$(printf '%s\n' "${starts[@]}" | sort -n | sed -n 2p)

  watch timeline "$report" 90 > "$HW_SCRATCH/timeline" &
  watcher=$!
  sleep 1
  started=$EPOCHREALTIME
  hw_wine "$(hw_windows_path "$build/bin/hwcheck.exe")" &
  program_pid=""
  for _ in $(seq 1 200); do
    program_pid=$(find_pid hwcheck.exe) && break
    sleep 0.01
  done
  server_pid=$(find_pid wineserver)
  : > "$HW_SCRATCH/cpu"
  [ -z "$program_pid" ] || sample_cpu "$program_pid" "$server_pid" "$HW_SCRATCH/cpu" &
  sampler=$!
  wait "$watcher" || true
  hw_wineserver -k 2>/dev/null || true
  wait "$sampler" 2>/dev/null || true

  # From the timeline and the samples to one line of figures.
  awk -v started="$started" -v wine_start="$wine_start" -v run="$run" '
    FNR == NR { t[++n] = $1; p[n] = $2; s[n] = $3; next }
    $1 == "window" { window = $2 } $1 == "report" { report = $2 } $1 == "full" { full = $2 } $1 == "result" { result = $2 }
    $1 == "random_waits" { waits = $3 } $1 == "fast_steps" { steps = $2 }
    $1 == "fast_from" { fast_from = $2; fast_position = $3 }
    function at(x, a,   i) {  # a sample series at time x, linearly between samples
      for (i = 2; i <= n; i++) if (t[i] >= x) return a[i-1] + (a[i] - a[i-1]) * (x - t[i-1]) / (t[i] - t[i-1])
      return a[n]
    }
    END {
      if (!result) { printf "run %d: no result text within the limit\n", run; exit 1 }
      floor = wine_start + waits + 0.02 * steps
      took = result - started
      # Per step: from the first 20 ms step seen to 100, past any random wait.
      if (fast_from > 0 && full > fast_from && fast_position < 100) {
        step_program = (at(full, p) - at(fast_from, p)) / 1e6 / (100 - fast_position)
        step_server = (at(full, s) - at(fast_from, s)) / 1e6 / (100 - fast_position)
      }
      printf "run %d: result %.2f s  floor %.2f s (Wine start %.2f + random waits %.2f + %d steps of 20 ms)  over %.2f s\n",
             run, took, floor, wine_start, waits, steps, took - floor
      printf "       window shown at %.2f s, report at %.2f s, bar at 100 at %.2f s; per step: hwcheck %.2f ms, wineserver %.2f ms of processor time\n",
             window - started, report - started, full - started, step_program, step_server
      printf "%.3f %.3f %.3f %.3f %.3f\n", took, floor, took - floor, step_program, step_server > "/dev/stderr"
    }' "$HW_SCRATCH/cpu" "$HW_SCRATCH/timeline" 2>> "$results"
done
hw_wineserver -k 2>/dev/null || true

if [ "$runs" -gt 1 ]; then
  median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
  printf "median of %d runs: result %.2f s  floor %.2f s  over %.2f s  per step: hwcheck %.2f ms, wineserver %.2f ms\n" \
    "$runs" "$(cut -d' ' -f1 "$results" | median)" "$(cut -d' ' -f2 "$results" | median)" \
    "$(cut -d' ' -f3 "$results" | median)" "$(cut -d' ' -f4 "$results" | median)" "$(cut -d' ' -f5 "$results" | median)"
fi

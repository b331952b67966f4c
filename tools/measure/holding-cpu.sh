#!/usr/bin/env bash
# What hwcheck's wait costs while it detects: processor time of hwcheck and
# of the Wine server (which does the work of every window, timer and DC
# call), for two phases of the same run, and how many pictures the waiting
# animation shows per second meanwhile:
#   pacing   the bar moves from 0 to 80 with random waits (the window starts
#            a few seconds after the main window shows);
#   holding  the bar holds at 80 for a report that never comes: the program
#            built with the stand-in tool, told to run on without writing
#            one, and an hour for the tool's time (the shipped minute would
#            end the hold before the window does). A build from before the
#            tool was watched holds with a stand-in that ends at once.
# Usage: tools/measure/holding-cpu.sh [window seconds]   (default 30)
# HW_MEASURE_BUILD names another build folder (with hwcheck_holding.exe and
# pace_watch.exe in its bin/). Runs on a virtual display, in its own prefix.
# Frames are counted on the X server (tools/measure/screen_frames.py,
# python3), so counting costs Wine nothing.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
window=${1:-30}
source "$root/tools/measure/measure-setup.sh"
hw_measure_setup measure hwcheck_holding pace_watch
rm -rf "$HW_SCRATCH/d/ravovuv"
watch() { hw_wine "$(hw_windows_path "$build/bin/pace_watch.exe")" "$@" | tr -d '\r'; }

# Processes of this prefix (other prefixes on the machine are not ours).
prefix_pids() {
  local environ
  for environ in /proc/[0-9]*/environ; do
    if tr '\0' '\n' 2>/dev/null < "$environ" | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
      environ=${environ#/proc/}
      echo "${environ%/environ}"
    fi
  done
}
# Processor time (user + system, clock ticks) of a process, all its threads.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
thread_ticks() {
  local task
  for task in /proc/"$1"/task/*; do
    awk -v tid="${task##*/}" '{print tid, $14 + $15}' "$task/stat" 2>/dev/null || true
  done
}

HW_STANDIN_MODE=run-on hw_wine "$(hw_windows_path "$build/bin/hwcheck_holding.exe")" &
read -r board_x board_y board_w board_h < <(watch board-rect) || { echo "hwcheck did not show its window"; exit 1; }
program_pid="" server_pid=""
for pid in $(prefix_pids); do
  case "$(tr '\0' ' ' < "/proc/$pid/cmdline")" in
    *hwcheck_holding.exe*) program_pid=$pid ;;
  esac
  case "$(cat "/proc/$pid/comm" 2>/dev/null)" in
    wineserver*) server_pid=$pid ;;
  esac
done
[ -n "$program_pid" ] && [ -n "$server_pid" ] || { echo "hwcheck or its Wine server not found"; exit 1; }
hz=$(getconf CLK_TCK)

# The GIF's own pace: frames per second from its frame delays.
gif_rate=$(identify -format "%T\n" "$root/resources/art/waiting.gif" |
  awk '{ sum += ($1 < 2 ? 10 : $1); n++ } END { printf "%.2f", n * 100 / sum }')

# measure <phase>: one window of processor time with the frames counted on
# the X server at the same time; prints one table row.
measure() {
  local phase=$1 frames_file="$HW_SCRATCH/frames-$1" others_before=0 others_after=0 pid counter=""
  : > "$frames_file"
  if command -v python3 >/dev/null; then
    python3 "$root/tools/measure/screen_frames.py" "$board_x" "$board_y" "$board_w" "$board_h" "$window" 5 \
      > "$frames_file" &
    counter=$!
  fi
  local others; others=$(prefix_pids | grep -vxF -e "$program_pid" -e "$server_pid" || true)
  local p0 s0; p0=$(ticks "$program_pid"); s0=$(ticks "$server_pid")
  for pid in $others; do others_before=$((others_before + $(ticks "$pid"))); done
  thread_ticks "$program_pid" > "$HW_SCRATCH/threads-before-$phase"
  sleep "$window"
  local p1 s1; p1=$(ticks "$program_pid"); s1=$(ticks "$server_pid")
  for pid in $others; do others_after=$((others_after + $(ticks "$pid"))); done
  thread_ticks "$program_pid" > "$HW_SCRATCH/threads-after-$phase"
  [ -z "$counter" ] || wait "$counter"
  local frames; frames=$(awk '{print $6 " (" $2 " in " $4 " s, median " $8 " ms apart)"}' "$frames_file")
  awk -v phase="$phase" -v hz="$hz" -v s="$window" -v p="$((p1 - p0))" -v w="$((s1 - s0))" \
      -v o="$((others_after - others_before))" -v frames="${frames:-n/a (python3 missing)}" \
    'BEGIN { printf "%-8s %8.2f %% %11.2f %% %9.2f %% %14.2f %%   %s\n", phase, 100 * p / hz / s,
             100 * w / hz / s, 100 * (p + w) / hz / s, 100 * o / hz / s, frames }'
}

header() {
  printf "%-8s %10s %13s %11s %16s   %s\n" phase hwcheck wineserver together "other Wine" \
    "frames per second (the GIF's own: $gif_rate)"
}

# Pacing: the bar needs about a minute (77 random waits of up to 1.5 s) to
# reach 80, so a window that starts 3 s after the window shows ends well
# before that; the position after it says whether it did.
sleep 3
pacing_row=$(measure pacing)
position=$(watch position)
if [ "$position" -ge 80 ]; then pacing_row="$pacing_row  [bar reached 80 during the window: not valid]"; fi

echo "waiting for the bar to reach 80 (up to three minutes)..."
watch wait-position 80 180 > /dev/null || { echo "the bar did not reach 80"; hw_wineserver -k || true; exit 1; }
sleep 2
holding_row=$(measure holding)
hw_wineserver -k || true

echo "processor time in % of one core, $window s per phase:"
header
echo "$pacing_row"
echo "$holding_row"
# Per thread while holding: the UI thread animates the waiting picture; the
# monitor waits for a change on the report's way or the tool's end, looking
# at least every 500 ms. "other Wine" holds the running tool and its
# interpreter.
echo "hwcheck's threads while holding:"
join "$HW_SCRATCH/threads-before-holding" "$HW_SCRATCH/threads-after-holding" |
  awk -v hz="$hz" -v s="$window" '$3 > $2 { printf "  thread %s: %.2f %%\n", $1, 100 * ($3 - $2) / hz / s }'

#!/usr/bin/env bash
# Measures the processor time hwcheck uses while its bar holds at 80 waiting
# for a report that never comes (a tool that writes none), next to the time
# it takes to get there. Usage: tools/measure/holding-cpu.sh [hold seconds]
# Needs a build (scripts/build). Runs on a virtual display.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
hold_seconds=${1:-60}
# The shipped 32-bit build where 32-bit Wine runs, else the 64-bit test build.
source "$root/scripts/wine-arch.sh"
hw_choose_build
build="$root/build/$HW_PRESET"
echo "measuring the $HW_PRESET build: $HW_WINE32_WHY"
export WINEPREFIX="$build/wine/measure-prefix" HW_SCRATCH="$build/wine/measure-scratch"
source "$root/tests/wine/prefix.sh"
source "$root/scripts/xvfb.sh"
hw_prepare_prefix
hw_start_virtual_display
rm -rf "$HW_SCRATCH/d/ravovuv"

# Processor time (user + system, in clock ticks) of the program's process,
# and of each of its threads ("tid ticks" lines).
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
thread_ticks() {
  local task
  for task in /proc/"$1"/task/*; do
    awk -v tid="${task##*/}" '{print tid, $14 + $15}' "$task/stat" 2>/dev/null || true
  done
}

hw_wine "$(hw_windows_path "$build/bin/hwcheck_holding.exe")" &
pid=""
for _ in $(seq 1 100); do
  pid=$(pgrep -f 'hwcheck_holding.exe' | head -n 1 || true)
  [ -n "$pid" ] && break
  sleep 0.2
done
[ -n "$pid" ] || { echo "hwcheck did not start"; exit 1; }

# Pacing from 0 to 80 takes 77 random waits of up to 1.5 s (about 58 s).
echo "waiting for the bar to reach 80 (up to two minutes)..."
sleep 120
ticks_per_second=$(getconf CLK_TCK)
start=$(cpu_ticks "$pid")
thread_ticks "$pid" > "$HW_SCRATCH/threads-before"
sleep "$hold_seconds"
end=$(cpu_ticks "$pid")
thread_ticks "$pid" > "$HW_SCRATCH/threads-after"
hw_wineserver -k || true
awk -v t="$((end - start))" -v hz="$ticks_per_second" -v s="$hold_seconds" \
  'BEGIN { printf "holding at 80 for %d s used %.2f s of processor time (%.2f %% of one core)\n", s, t / hz, 100 * t / hz / s }'
# Per thread: the UI thread animates the waiting picture; the monitor only
# looks for the report every 50 ms.
join "$HW_SCRATCH/threads-before" "$HW_SCRATCH/threads-after" |
  awk -v hz="$ticks_per_second" -v s="$hold_seconds" \
    '{ printf "  thread %s: %.2f s (%.2f %%)\n", $1, ($3 - $2) / hz, 100 * ($3 - $2) / hz / s }'

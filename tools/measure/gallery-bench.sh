#!/usr/bin/env bash
# The control gallery skinned beside the same gallery without the skin:
# medians and ratios of repaints, of the make/skin/paint/destroy cycles per
# kind of control and of single interactions, CPU time of the process and of
# the Wine server, GDI-object and heap figures; then, for one full repaint
# and one unchanged repaint of each gallery, what the skin engine drew and
# how many Wine server round trips the gallery's thread made (counted in a
# server trace between the program's markers).
# Usage: tools/measure/gallery-bench.sh [runs]   (default 40 samples per figure and side)
#        tools/measure/gallery-bench.sh cycles   only the cycles per kind, whole and step by step
#        tools/measure/gallery-bench.sh sides [runs]  only the side-by-side figures
#        tools/measure/gallery-bench.sh counts   only the counts of one repaint
#        tools/measure/gallery-bench.sh repaints N [--plain]   N full repaints,
#                                                unmeasured (for a profiler)
#        tools/measure/gallery-bench.sh pieces   the steps of one button paint, timed
#        tools/measure/gallery-bench.sh profile  a full repaint's, the interactions' and a
#                                                push button's cycle's time by window
#                                                class and message, on each side
#        tools/measure/gallery-bench.sh controls [runs]  each control repainted
#                                                alone, drawn anew, on each side
# Needs a build (scripts/build); HW_BENCH_BUILD names another build folder.
# HW_BENCH_DPI measures at another DPI (the prefix's LogPixels; 96 unless told):
# the galleries are laid out at its scale.
# HW_BENCH_SAMPLES=1 prints every sample under its median.
# Runs in a scratch prefix on a virtual display.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# The shipped 32-bit build where 32-bit Wine runs, else the 64-bit test build.
source "$root/scripts/wine-arch.sh"
hw_choose_build
build=${HW_BENCH_BUILD:-$root/build/$HW_PRESET}
build=$(cd "$build" && pwd)
bench="$build/bin/gallery_bench.exe"
[ -f "$bench" ] || { echo "no $bench: build target gallery_bench first"; exit 1; }
WINEARCH=$(hw_exe_wine_arch "$bench")
export WINEARCH
echo "measuring $build ($WINEARCH): $HW_WINE32_WHY"
echo "machine: $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)"
export WINEPREFIX="$build/wine/gallery-bench-prefix" HW_SCRATCH="$build/wine/gallery-bench-scratch"
export HW_TEST_DPI=${HW_BENCH_DPI:-96}
echo "display: $HW_TEST_DPI DPI"
# The gallery (900 x 640 at 96 DPI) needs more than 1280 pixels across from 144 DPI on.
if [ "$HW_TEST_DPI" -ge 144 ]; then export HW_XVFB_SCREEN=2048x1536x24; fi
source "$root/tests/wine/prefix.sh"
source "$root/scripts/xvfb.sh"
hw_prepare_prefix
hw_start_virtual_display
trap 'hw_wineserver -k 2>/dev/null || true; kill "$HW_XVFB_PID" 2>/dev/null || true' EXIT

# The prefix's own server, kept running, so the program can read its CPU
# time from the Linux process statistics through Wine's \\?\unix\ paths.
hw_wineserver -p 2>/dev/null || true  # one may be running already
server_pid=
for pid in $(pgrep -f wineserver || true); do
  if { tr '\0' '\n' < "/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
    server_pid=$pid
  fi
done
[ -n "$server_pid" ] && export HW_BENCH_SERVER_STAT="\\\\?\\unix\\proc\\$server_pid\\stat"

run_bench() { hw_wine "$(hw_windows_path "$bench")" "$@"; }

# Counts the server requests of the thread that made the markers (events
# named "hw-bench: begin X" and "hw-bench: end X"), between them, for each X.
count_round_trips() {
  awk '
    /hw-bench: begin / {
      what = $0; sub(/.*hw-bench: begin /, "", what); sub(/".*/, "", what); sub(/\\n$/, "", what)
      thread = substr($0, 1, 4); counting = 1; requests = 0; next
    }
    /hw-bench: end / { if (counting) printf "  %-34s %6d server round trips\n", what, requests; counting = 0; next }
    counting && substr($0, 1, 4) == thread && $0 ~ /^[0-9a-f]+: [a-z_]+\(/ && $0 !~ /\) = / { requests++ }
  '
}

# The trace is the server's own output: a server of its own per run.
counts() {
  local side trace="$HW_SCRATCH/server-trace.txt" server
  hw_wineserver -k 2>/dev/null || true
  hw_wineserver -w 2>/dev/null || true
  for side in "" --plain; do
    hw_wineserver -f -p -d1 2>"$trace" &
    server=$!
    run_bench counts $side | sed -u 's/\r$//'
    hw_wineserver -k 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    count_round_trips < "$trace"
    [ -n "${HW_KEEP_TRACE:-}" ] && cp "$trace" "$trace$side.kept"; rm -f "$trace"
  done
}

case "${1:-}" in
  counts) counts ;;
  cycles|sides|repaints|pieces|profile|controls) run_bench "$@" | sed -u 's/\r$//' ;;
  *)
    run_bench "$@" | sed -u 's/\r$//'
    echo
    counts
    ;;
esac

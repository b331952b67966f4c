#!/usr/bin/env bash
# Times full repaints of the control gallery and prints GDI-object and heap
# figures around 1,000 full repaints and around 100 make/skin/paint/destroy
# cycles of each kind of control.
# Usage: tools/measure/gallery-bench.sh [runs] (default 100 timed repaints)
# Needs a build (scripts/build); HW_BENCH_BUILD names another build folder.
# Runs in a scratch prefix on a virtual display.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# The shipped 32-bit build where 32-bit Wine runs, else the 64-bit test build.
source "$root/scripts/wine-arch.sh"
hw_choose_build
build=${HW_BENCH_BUILD:-$root/build/$HW_PRESET}
build=$(cd "$build" && pwd)
[ -f "$build/bin/gallery_bench.exe" ] || { echo "no $build/bin/gallery_bench.exe: build target gallery_bench first"; exit 1; }
WINEARCH=$(hw_exe_wine_arch "$build/bin/gallery_bench.exe")
export WINEARCH
echo "measuring $build ($WINEARCH): $HW_WINE32_WHY"
export WINEPREFIX="$build/wine/gallery-bench-prefix" HW_SCRATCH="$build/wine/gallery-bench-scratch"
source "$root/tests/wine/prefix.sh"
source "$root/scripts/xvfb.sh"
hw_prepare_prefix
hw_start_virtual_display
hw_wine "$(hw_windows_path "$build/bin/gallery_bench.exe")" "$@" | sed -u 's/\r$//'
hw_wineserver -k || true

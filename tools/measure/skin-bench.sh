#!/usr/bin/env bash
# Times the skin engine's composition of the main window and its repaints and
# prints GDI-object and heap figures around 1,000 compositions and 100
# skin/unskin cycles. Usage: tools/measure/skin-bench.sh [runs] (default 200)
# Needs a build (scripts/build); HW_BENCH_BUILD names another build folder.
# Runs in a scratch prefix on a virtual display.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# The shipped 32-bit build where 32-bit Wine runs, else the 64-bit test build.
source "$root/scripts/wine-arch.sh"
hw_choose_build
build=${HW_BENCH_BUILD:-$root/build/$HW_PRESET}
build=$(cd "$build" && pwd)
[ -f "$build/bin/skin_bench.exe" ] || { echo "no $build/bin/skin_bench.exe: build target skin_bench first"; exit 1; }
WINEARCH=$(hw_exe_wine_arch "$build/bin/skin_bench.exe")
export WINEARCH
echo "measuring $build ($WINEARCH): $HW_WINE32_WHY"
export WINEPREFIX="$build/wine/skin-bench-prefix" HW_SCRATCH="$build/wine/skin-bench-scratch"
source "$root/tests/wine/prefix.sh"
source "$root/scripts/xvfb.sh"
hw_prepare_prefix
hw_start_virtual_display
hw_wine "$(hw_windows_path "$build/bin/skin_bench.exe")" "$@" | tr -d '\r'
hw_wineserver -k || true

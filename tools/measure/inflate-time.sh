#!/usr/bin/env bash
# Times finding and inflating the report tool's files as hwcheck does at
# start (inflate_bench: the first time, then median, min and max of the
# repeated runs). Usage: tools/measure/inflate-time.sh [runs] (default 50)
# Needs the build's inflate_bench.exe (cmake --build <build> --target
# inflate_bench); HW_BENCH_BUILD names another build folder. Runs in a
# scratch prefix on a virtual display.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# The shipped 32-bit build where 32-bit Wine runs, else the 64-bit test build.
source "$root/scripts/wine-arch.sh"
hw_choose_build
build=${HW_BENCH_BUILD:-$root/build/$HW_PRESET}
build=$(cd "$build" && pwd)
[ -f "$build/bin/inflate_bench.exe" ] || { echo "no $build/bin/inflate_bench.exe: build target inflate_bench first"; exit 1; }
WINEARCH=$(hw_exe_wine_arch "$build/bin/inflate_bench.exe")
export WINEARCH
echo "measuring $build ($WINEARCH): $HW_WINE32_WHY"
export WINEPREFIX="$build/wine/inflate-bench-prefix" HW_SCRATCH="$build/wine/inflate-bench-scratch"
source "$root/tests/wine/prefix.sh"
source "$root/scripts/xvfb.sh"
hw_prepare_prefix
hw_start_virtual_display
hw_wine "$(hw_windows_path "$build/bin/inflate_bench.exe")" "$@" | tr -d '\r'
hw_wineserver -k || true

#!/usr/bin/env bash
# Screenshots of the skinned main window on a virtual display: the detecting
# look and the result look, cropped to the window, written to docs/screenshots/
# (or the folder given). Usage: tools/measure/screenshots.sh [folder]
# Needs a build (scripts/build); uses the shipped 32-bit program where 32-bit
# Wine runs, else the 64-bit test build.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
out=${1:-$root/docs/screenshots}
mkdir -p "$out"
source "$root/scripts/wine-arch.sh"
hw_choose_build
build="$root/build/$HW_PRESET"
echo "screenshots of the $HW_PRESET build: $HW_WINE32_WHY"
export WINEPREFIX="$build/wine/shots-prefix" HW_SCRATCH="$build/wine/shots-scratch"
source "$root/tests/wine/prefix.sh"
source "$root/scripts/xvfb.sh"
hw_prepare_prefix
hw_start_virtual_display
rm -rf "$HW_SCRATCH/d/ravovuv"

# The form stands at (50, 50) and is 800 x 570 with the skin's frame.
shot() { import -window root -crop 800x570+50+50 +repage "$out/$1"; }

hw_wine "$(hw_windows_path "$build/bin/hwcheck.exe")" & pid=$!
# The detecting look lasts a few seconds from the moment the window shows:
# watch for its caption to appear.
for _ in $(seq 1 100); do
  colour=$(import -window root -crop 1x1+200+60 +repage txt:- 2>/dev/null | tail -n 1 | grep -o '#[0-9A-F]\{6\}' || true)
  [ -n "$colour" ] && [ "$colour" != "#000000" ] && break
  sleep 0.2
done
sleep 1
shot main-detecting.png
sleep "${HW_RESULT_WAIT:-15}"
shot main-result.png
hw_wineserver -k || true
wait "$pid" 2>/dev/null || true
echo "written: $out/main-detecting.png $out/main-result.png"

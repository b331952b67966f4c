#!/usr/bin/env bash
# Screenshots of the skinned main window on a virtual display: the detecting
# look (two shots a frame apart, with the area where they differ), the result
# look, the tray menu open and the exit question, written to docs/screenshots/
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
sleep 0.15
shot main-detecting-next.png
# Where the two detecting shots differ: the waiting picture, and the bar and
# stage text if they moved meanwhile.
compare "$out/main-detecting.png" "$out/main-detecting-next.png" -compose src -highlight-color white \
  -lowlight-color black "$out/.diff.png" 2>/dev/null || true
echo "detecting shots differ within (w x h + x + y in the window): $(convert "$out/.diff.png" -trim -format '%wx%h%O' info: 2>/dev/null || echo none)"
rm -f "$out/.diff.png"
sleep "${HW_RESULT_WAIT:-15}"
shot main-result.png
poke() { hw_wine "$(hw_windows_path "$build/bin/ui_poke.exe")" "$1" || true; }
# The menu opens at the pointer, which a virtual display keeps in its middle.
poke tray-menu; sleep 2
import -window root -crop 900x680+0+0 +repage "$out/tray-menu.png"
poke close-menu; sleep 1
poke exit-question; sleep 3
import -window root -crop 900x680+0+0 +repage "$out/exit-question.png"
poke answer-no; sleep 1
hw_wineserver -k || true
wait "$pid" 2>/dev/null || true
echo "written to $out: main-detecting.png main-detecting-next.png main-result.png tray-menu.png exit-question.png"

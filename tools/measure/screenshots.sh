#!/usr/bin/env bash
# Screenshots on a virtual display, written to docs/screenshots/ (or the
# folder given):
#   the skinned main window: the detecting look (two shots a frame apart,
#   with the area where they differ), the result look, the tray menu open
#   and the exit question;
#   the control gallery: at rest, a push button under the pointer, a check
#   box in its click animation, a list box scrolled and the second tab page.
# Usage: tools/measure/screenshots.sh [folder]
#   the result look for the 9- and 12-entry reports of tests/e2e/reports/
#   and for its three Windows 11 reports, with the Windows 11 line's tip
#   (the program built with the stand-in report tool);
#   the result look under code pages 1252, 950 and 932 (main-result-cp*.png);
#   the boxes that say why detection stopped (failure-*.png);
#   HW_SHOTS=main, results, locales, failures, gallery or dpi (all but the
#   locales) takes only those
#   (default: all);
#   HW_SHOTS_BUILD names another build folder;
#   HW_SHOTS_DPI takes them at another DPI (the prefix's LogPixels; the
#   virtual display grows to hold the window), named with the DPI
#   (main-result-144.png), the crops scaled as the program scales.
# Needs a build (scripts/build); uses the shipped 32-bit program where 32-bit
# Wine runs, else the 64-bit test build.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
out=${1:-$root/docs/screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
source "$root/scripts/wine-arch.sh"
hw_choose_build
build=${HW_SHOTS_BUILD:-$root/build/$HW_PRESET}
build=$(cd "$build" && pwd)
echo "screenshots of $build: $HW_WINE32_WHY"
export WINEPREFIX="$build/wine/shots-prefix" HW_SCRATCH="$build/wine/shots-scratch"
dpi=${HW_SHOTS_DPI:-96}
export HW_TEST_DPI=$dpi
# A length at the DPI, rounded as the program rounds: floor(v * dpi / 96 + 0.5).
px() { echo $((($1 * dpi * 2 + 96) / 192)); }
# A shot's file name: with the DPI unless it is 96.
named() { if [ "$dpi" = 96 ]; then echo "$1"; else echo "${1%.png}-$dpi.png"; fi; }
# The gallery (900 x 640 at 96 DPI) needs more than 1280 pixels across from
# 144 DPI on.
if [ "$dpi" -gt 144 ] || { [ "$dpi" -ge 144 ] && [ "${HW_SHOTS:-}" = gallery ]; }; then
  export HW_XVFB_SCREEN=2048x1536x24
fi
source "$root/tests/wine/prefix.sh"
source "$root/scripts/xvfb.sh"
hw_prepare_prefix
hw_start_virtual_display
form_crop="$(px 800)x$(px 570)+50+50"
screen_crop="$(px 900)x$(px 680)+0+0"

poke() { hw_wine "$(hw_windows_path "$build/bin/ui_poke.exe")" "$@" || true; }
# Waits until the screen pixel at (x, y) is no longer the empty display's black.
wait_for_pixel() {
  local colour
  for _ in $(seq 1 150); do
    colour=$(import -window root -crop "1x1+$1+$2" +repage txt:- 2>/dev/null | tail -n 1 | grep -o '#[0-9A-F]\{6\}' || true)
    [ -n "$colour" ] && [ "$colour" != "#000000" ] && return 0
    sleep 0.2
  done
  echo "nothing showed at ($1, $2)" >&2
  return 1
}

main_window_shots() {
  rm -rf "$HW_SCRATCH/d/ravovuv"
  # The form stands at (50, 50) and is 800 x 570 with the skin's frame.
  shot() { import -window root -crop "$form_crop" +repage "$out/$(named "$1")"; }
  hw_wine "$(hw_windows_path "$build/bin/hwcheck.exe")" & pid=$!
  # The detecting look lasts a few seconds from the moment the window shows:
  # watch for its caption to appear.
  wait_for_pixel 200 60 || true
  sleep 1
  shot main-detecting.png
  sleep 0.15
  shot main-detecting-next.png
  # Where the two detecting shots differ: the waiting picture, and the bar and
  # stage text if they moved meanwhile.
  compare "$out/$(named main-detecting.png)" "$out/$(named main-detecting-next.png)" -compose src -highlight-color white \
    -lowlight-color black "$out/.diff.png" 2>/dev/null || true
  echo "detecting shots differ within (w x h + x + y in the window): $(convert "$out/.diff.png" -trim -format '%wx%h%O' info: 2>/dev/null || echo none)"
  rm -f "$out/.diff.png"
  sleep "${HW_RESULT_WAIT:-15}"
  shot main-result.png
  # The menu opens at the pointer, which a virtual display keeps in its middle.
  poke tray-menu; sleep 2
  import -window root -crop "$screen_crop" +repage "$out/$(named tray-menu.png)"
  poke close-menu; sleep 1
  poke exit-question; sleep 3
  import -window root -crop "$screen_crop" +repage "$out/$(named exit-question.png)"
  poke answer-no; sleep 1
  hw_wineserver -k || true
  wait "$pid" 2>/dev/null || true
  echo "written to $out: main-detecting.png main-detecting-next.png main-result.png tray-menu.png exit-question.png"
}

# The result look for machines with more to show: the program built with the
# stand-in tool, which writes the report HW_STANDIN_REPORT names.
fixture_result_shots() {
  local name pid report
  for name in nine twelve; do
    rm -rf "$HW_SCRATCH/d/ravovuv"
    report="$HW_SCRATCH/d/report-$name.ini"
    sed 's/$/\r/' "$root/tests/e2e/reports/$name-entries.ini" | iconv -f UTF-8 -t GBK > "$report"
    HW_STANDIN_REPORT="D:\\report-$name.ini" hw_wine "$(hw_windows_path "$build/bin/hwcheck_fixture.exe")" & pid=$!
    wait_for_pixel 200 60 || true
    sleep "${HW_FIXTURE_RESULT_WAIT:-10}"
    import -window root -crop "$form_crop" +repage "$out/$(named "main-result-$name.png")"
    hw_wineserver -k || true
    wait "$pid" 2>/dev/null || true
  done
  echo "written to $out: main-result-nine.png main-result-twelve.png"

  # The Windows 11 line under the recommendation, for reports with its
  # section: every check passes, some fail, none fails but some are unknown;
  # and the line's tip, the pointer resting on the failing one.
  for name in pass fail unknown; do
    rm -rf "$HW_SCRATCH/d/ravovuv"
    report="$HW_SCRATCH/d/windows11-$name.ini"
    sed 's/$/\r/' "$root/tests/e2e/reports/windows11-$name.ini" | iconv -f UTF-8 -t GBK > "$report"
    HW_STANDIN_REPORT="D:\\windows11-$name.ini" hw_wine "$(hw_windows_path "$build/bin/hwcheck_fixture.exe")" & pid=$!
    wait_for_pixel 200 60 || true
    sleep "${HW_FIXTURE_RESULT_WAIT:-10}"
    import -window root -crop "$form_crop" +repage "$out/$(named "main-result-win11-$name.png")"
    if [ "$name" = fail ]; then
      poke windows11-hover; sleep 2
      import -window root -crop "$screen_crop" +repage "$out/$(named main-result-win11-tip.png)"
    fi
    hw_wineserver -k || true
    wait "$pid" 2>/dev/null || true
  done
  echo "written to $out: main-result-win11-pass.png main-result-win11-fail.png main-result-win11-unknown.png main-result-win11-tip.png"
}

# The result look under other Windows language settings (Wine takes the
# ANSI code page from the locale): the same texts in the same glyphs.
locale_result_shots() {
  local setting locale_name code_page pid names=()
  for setting in en_US.UTF-8:1252 zh_TW.UTF-8:950 ja_JP.UTF-8:932; do
    locale_name=${setting%%:*} code_page=${setting##*:}
    rm -rf "$HW_SCRATCH/d/ravovuv"
    LC_ALL=$locale_name hw_wine "$(hw_windows_path "$build/bin/hwcheck.exe")" & pid=$!
    wait_for_pixel 200 60 || true
    sleep "${HW_RESULT_WAIT:-15}"
    import -window root -crop "$form_crop" +repage "$out/$(named "main-result-cp$code_page.png")"
    names+=("main-result-cp$code_page.png")
    hw_wineserver -k || true
    wait "$pid" 2>/dev/null || true
  done
  echo "written to $out: ${names[*]}"
}

gallery_shots() {
  local gallery pid
  gallery=$(hw_windows_path "$build/bin/gallery.exe")
  # The gallery stands at (40, 40) and is 900 x 640.
  shot() { import -window root -crop "$(px 900)x$(px 640)+40+40" +repage "$out/$(named "$1")"; }
  start() { hw_wine "$gallery" --at 40 40 "$@" & pid=$!; wait_for_pixel 500 50; }
  finish() { poke gallery-close; wait "$pid" 2>/dev/null || true; }

  start
  poke gallery-pointer-away; sleep 1.5
  shot gallery-rest.png
  # A real pointer move: the button fades into its hover look in nine 20 ms
  # steps and keeps it while the pointer stays.
  poke gallery-hover push-button; sleep 1
  shot gallery-button-hover.png
  poke gallery-pointer-away; sleep 1
  # Line by line down the list: its overlay scroll bar shows the thumb moved.
  poke gallery-scroll list-box 8; sleep 1
  shot gallery-list-scrolled.png
  finish

  start --page 2
  poke gallery-pointer-away; sleep 1.5
  shot gallery-page2.png
  finish

  # The check box's click animation runs on the box's timer; the gallery
  # itself pictures its window 60 ms after the click, mid-animation (the
  # small mark, the first of its frames), the same moment every time.
  local picture="$HW_SCRATCH/d/gallery-click-shot.bmp"
  rm -f "$picture"
  start --click-shot check-box 60 'D:\gallery-click-shot.bmp'
  for _ in $(seq 1 50); do [ -s "$picture" ] && break; sleep 0.2; done
  sleep 0.5
  convert "$picture" "$out/$(named gallery-check-animating.png)"
  finish
  hw_wineserver -k || true
  echo "written to $out: gallery-rest.png gallery-button-hover.png gallery-list-scrolled.png gallery-page2.png gallery-check-animating.png"
}

# The boxes that tell why detection stopped, over the main window as it
# shows then, from the program built with the stand-in tool (and the one
# built with a 5 s tool time): the tool ends without a report; it runs on
# past its time; neither E: nor D: can take the work folder (a folder stands
# where the tool belongs); no drive qualifies at all.
failure_shots() {
  local fixture short_limit drive_d="$WINEPREFIX/dosdevices/d:" drive_e="$WINEPREFIX/dosdevices/e:"
  fixture=$(hw_windows_path "$build/bin/hwcheck_fixture.exe")
  short_limit=$(hw_windows_path "$build/bin/hwcheck_short_limit.exe")
  # box_shot <file> <stand-in mode> <program>: one shot once the box shows.
  box_shot() {
    local pid
    (export HW_STANDIN_MODE=$2; hw_wine "$3") & pid=$!
    for _ in $(seq 1 150); do
      hw_wine "$(hw_windows_path "$build/bin/ui_poke.exe")" has-box > /dev/null 2>&1 && break
      sleep 0.2
    done
    # The box fades in over a quarter second.
    sleep 1.5
    import -window root -crop "$screen_crop" +repage "$out/$(named "$1")"
    hw_wineserver -k || true
    wait "$pid" 2>/dev/null || true
  }
  # Wine's mount manager learns of drives when its session starts.
  restart_session() { hw_wineserver -k || true; hw_wineserver -w || true; hw_start_session; }

  rm -rf "$HW_SCRATCH/d/ravovuv" "$HW_SCRATCH/e"
  box_shot failure-tool-ended.png no-report "$fixture"
  rm -rf "$HW_SCRATCH/d/ravovuv"
  box_shot failure-out-of-time.png run-on "$short_limit"
  rm -rf "$HW_SCRATCH/d/ravovuv"
  mkdir -p "$HW_SCRATCH/d/ravovuv/kcreport.exe" "$HW_SCRATCH/e/ravovuv/kcreport.exe"
  ln -sfn "$HW_SCRATCH/e" "$drive_e"
  restart_session
  box_shot failure-no-drive-works.png "" "$fixture"
  rm -rf "$HW_SCRATCH/d/ravovuv" "$HW_SCRATCH/e"
  rm -f "$drive_e" "$drive_d"
  restart_session
  box_shot failure-no-drive.png "" "$fixture"
  ln -sfn "$HW_SCRATCH/d" "$drive_d"
  echo "written to $out: failure-tool-ended.png failure-out-of-time.png failure-no-drive-works.png failure-no-drive.png"
}

case "${HW_SHOTS:-all}" in
  main) main_window_shots; fixture_result_shots; locale_result_shots ;;
  results) fixture_result_shots ;;
  locales) locale_result_shots ;;
  gallery) gallery_shots ;;
  failures) failure_shots ;;
  # What a DPI changes: the main window's looks, the boxes and the gallery.
  dpi) main_window_shots; fixture_result_shots; failure_shots; gallery_shots ;;
  *) main_window_shots; fixture_result_shots; locale_result_shots; failure_shots; gallery_shots ;;
esac

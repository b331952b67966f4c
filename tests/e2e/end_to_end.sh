#!/usr/bin/env bash
# Runs hwcheck (built with a stand-in report tool) under Wine: with a
# qualifying drive D:, watched by the probe through detection (the tool's
# files it wrote compared with the stand-in's, byte for byte), second starts
# (while the result shows, while hidden in the tray), tray commands and
# exit, under the Simplified-Chinese code page and three others, and at
# 144 DPI; again, to
# be ended as by a crash, after which the next start must run; with a
# stand-in that ends without a report, and one that runs on past the tool's
# time (in the program built with a 5 s limit); with a drive E: that cannot
# take the work folder before D:, and with neither able to; then with only
# the system drive, which must show the failure message and end.
# Also: with reports that carry a Windows 11 section (pass, fail, unknown),
# and the program with the real report tool, whose Windows 11 line under
# Wine must name what Wine lacks.
# Usage: HW_E2E_STANDIN_TOOL=<the stand-in kcreport.exe> end_to_end.sh <hwcheck_fixture.exe> <hwcheck_short_limit.exe> <e2e_probe.exe> <hwcheck.exe>
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../wine/prefix.sh"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
hw_prepare_prefix
hw_start_session
program=$(hw_windows_path "$1")
short_limit_program=$(hw_windows_path "$2")
probe=$(hw_windows_path "$3")
real_program=$(hw_windows_path "$4")
# The probe starts more copies of the program itself.
export HW_E2E_PROGRAM=$program

# Waits for a background program and checks its exit code.
expect_exit_zero() {
  local pid=$1 what=$2 status=0 deadline=$((SECONDS + $(hw_scaled_seconds 30)))
  while [ "$SECONDS" -lt "$deadline" ]; do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: $what is still running"; kill "$pid" 2>/dev/null; return 1
  fi
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || { echo "FAIL: $what ended with $status"; return 1; }
}

failures=0
drive_d="$WINEPREFIX/dosdevices/d:"
drive_e="$WINEPREFIX/dosdevices/e:"
rm -f "$drive_e"

echo "== a qualifying drive D:"
rm -rf "$HW_SCRATCH/d/ravovuv"
ln -sfn "$HW_SCRATCH/d" "$drive_d"
hw_wine "$program" & program_pid=$!
hw_wine "$probe" --gtest_filter='Success.*' || failures=$((failures + 1))
expect_exit_zero "$program_pid" "hwcheck" || failures=$((failures + 1))
# The program carries the tool's files compressed: it wrote each as it was
# before, byte for byte.
for embedded in "$HW_E2E_STANDIN_TOOL" "$here/standin.dat"; do
  written="$HW_SCRATCH/d/ravovuv/$(basename "$embedded")"
  if ! cmp "$embedded" "$written"; then
    echo "FAIL: $written is not $embedded"; failures=$((failures + 1))
  fi
done

# The same run under other Windows language settings: Wine takes the ANSI
# code page from the locale (en_US: 1252, zh_TW: 950, ja_JP: 932). The probe
# reads the texts as Unicode and checks it ran under the code page meant.
for setting in en_US.UTF-8:1252 zh_TW.UTF-8:950 ja_JP.UTF-8:932; do
  locale_name=${setting%%:*} code_page=${setting##*:}
  echo "== a qualifying drive D:, $locale_name (code page $code_page)"
  if ! locale -a 2>/dev/null | grep -qix "${locale_name%%.*}\.utf-\?8"; then
    echo "FAIL: the locale $locale_name is missing (scripts/install-deps makes it)"; failures=$((failures + 1))
    continue
  fi
  rm -rf "$HW_SCRATCH/d/ravovuv"
  LC_ALL=$locale_name hw_wine "$program" & program_pid=$!
  LC_ALL=$locale_name HW_EXPECTED_CODE_PAGE=$code_page hw_wine "$probe" --gtest_filter='Success.DetectsShowsTheSummaryAndRecommends:Success.ClosesToTheTrayAndExitsAfterConfirmation' ||
    failures=$((failures + 1))
  expect_exit_zero "$program_pid" "hwcheck under $locale_name" || failures=$((failures + 1))
done

# A display of 144 DPI (Wine reads it when its session starts): the window
# and its parts scaled, the texts whole; then back to 96.
echo "== a qualifying drive D:, 144 DPI"
rm -rf "$HW_SCRATCH/d/ravovuv"
hw_set_dpi 144
hw_start_session
hw_wine "$program" & program_pid=$!
HW_TEST_DPI=144 hw_wine "$probe" --gtest_filter='Dpi.*' || failures=$((failures + 1))
hw_wine "$probe" --gtest_filter='Success.ClosesToTheTrayAndExitsAfterConfirmation' || failures=$((failures + 1))
expect_exit_zero "$program_pid" "hwcheck at 144 DPI" || failures=$((failures + 1))
hw_set_dpi 96
hw_start_session

# Reports with a Windows 11 section, the stand-in writing each in turn;
# the failing one once more under the Japanese code page.
for run in pass:zh_CN.UTF-8:936 fail:zh_CN.UTF-8:936 unknown:zh_CN.UTF-8:936 fail:ja_JP.UTF-8:932; do
  name=${run%%:*} locale_name=${run#*:} code_page=${run##*:}
  locale_name=${locale_name%:*}
  echo "== the Windows 11 line: $name, $locale_name (code page $code_page)"
  rm -rf "$HW_SCRATCH/d/ravovuv"
  report="$HW_SCRATCH/d/windows11-$name.ini"
  sed 's/$/\r/' "$here/reports/windows11-$name.ini" | iconv -f UTF-8 -t GBK > "$report"
  case $name in
    pass) filter=Windows11Line.EveryCheckPasses ;;
    fail) filter=Windows11Line.FailingChecksNamedMostDecisiveFirst ;;
    unknown) filter=Windows11Line.NoneFailsButSomeUnknown ;;
  esac
  LC_ALL=$locale_name HW_STANDIN_REPORT="D:\\windows11-$name.ini" hw_wine "$program" & program_pid=$!
  LC_ALL=$locale_name HW_EXPECTED_CODE_PAGE=$code_page hw_wine "$probe" --gtest_filter="$filter" ||
    failures=$((failures + 1))
  expect_exit_zero "$program_pid" "hwcheck with the Windows 11 report $name" || failures=$((failures + 1))
  rm -f "$report"
done

echo "== the real report tool: the Windows 11 line under Wine"
rm -rf "$HW_SCRATCH/d/ravovuv"
hw_wine "$real_program" & program_pid=$!
hw_wine "$probe" --gtest_filter='RealTool.*' || failures=$((failures + 1))
expect_exit_zero "$program_pid" "hwcheck with the real tool" || failures=$((failures + 1))

echo "== a copy that crashed"
hw_wine "$program" & program_pid=$!
hw_wine "$probe" --gtest_filter='Crash.*' || failures=$((failures + 1))
wait "$program_pid" || true  # ended by the probe, as by a crash

echo "== the tool ends without a report"
rm -rf "$HW_SCRATCH/d/ravovuv"
HW_STANDIN_MODE=no-report hw_wine "$program" & program_pid=$!
hw_wine "$probe" --gtest_filter='ToolEndsWithoutReport.*' || failures=$((failures + 1))
expect_exit_zero "$program_pid" "hwcheck after the tool ended" || failures=$((failures + 1))

echo "== the tool runs on past its time (the program built with 5 s)"
rm -rf "$HW_SCRATCH/d/ravovuv"
HW_STANDIN_MODE=run-on hw_wine "$short_limit_program" & program_pid=$!
hw_wine "$probe" --gtest_filter='ToolRunsOn.*' || failures=$((failures + 1))
expect_exit_zero "$program_pid" "hwcheck after the tool's time" || failures=$((failures + 1))

# A folder where the tool belongs: the system refuses to write the tool
# there, even to root (which a read-only folder would not stop).
echo "== E: cannot take the work folder, D: can"
rm -rf "$HW_SCRATCH/d/ravovuv" "$HW_SCRATCH/e"
mkdir -p "$HW_SCRATCH/e/ravovuv/kcreport.exe"
# Removed only if E: is tried (the set-up clears what could run in the tool's place).
touch "$HW_SCRATCH/e/ravovuv/kcreport.cmd"
ln -sfn "$HW_SCRATCH/e" "$drive_e"
# Wine's mount manager learns of drives when its session starts.
hw_wineserver -k || true
hw_wineserver -w || true
hw_start_session
hw_wine "$program" & program_pid=$!
hw_wine "$probe" --gtest_filter='FirstDriveUnwritable.*' || failures=$((failures + 1))
expect_exit_zero "$program_pid" "hwcheck on the second drive" || failures=$((failures + 1))

echo "== neither E: nor D: can take the work folder"
rm -rf "$HW_SCRATCH/d/ravovuv"
mkdir -p "$HW_SCRATCH/d/ravovuv/kcreport.exe"
hw_wine "$program" & program_pid=$!
hw_wine "$probe" --gtest_filter='NoDriveWorks.*' || failures=$((failures + 1))
expect_exit_zero "$program_pid" "hwcheck without a drive that works" || failures=$((failures + 1))
rm -rf "$HW_SCRATCH/d/ravovuv" "$HW_SCRATCH/e"
rm -f "$drive_e"

echo "== only the system drive"
rm -f "$drive_d"
hw_wine "$program" & program_pid=$!
hw_wine "$probe" --gtest_filter='NoDrive.*' || failures=$((failures + 1))
expect_exit_zero "$program_pid" "hwcheck without a drive" || failures=$((failures + 1))
if [ -e "$WINEPREFIX/drive_c/ravovuv" ]; then
  echo "FAIL: a work folder was made on the system drive"; failures=$((failures + 1))
fi
ln -sfn "$HW_SCRATCH/d" "$drive_d"
hw_wineserver -w || true

echo "end to end: $failures failure(s)"
[ "$failures" -eq 0 ]

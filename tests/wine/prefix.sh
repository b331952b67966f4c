# Shared set-up of the Wine prefixes used by the tests and the demo run.
# Sourced by bash scripts; defines hw_wine, hw_wineserver, hw_windows_path,
# hw_scaled_seconds, hw_prepare_prefix and hw_start_session.
#   WINEARCH      win32 (the shipped 32-bit build) or win64 (the test build)
#   WINEPREFIX    prefix folder, made on first use
#   HW_SCRATCH    scratch folder for test drives
#   HW_SHIPPED_BIN_DIR  folder of the shipped 32-bit programs, drive S: (optional)
#   HW_PREFIX_TEMPLATE  prefix the tests' prefixes are copied from (optional)
#   HW_TEST_TIME_SCALE  factor for every wait of the tests (tests/test_time.h)
#   HW_TEST_DPI   the display's DPI in this prefix (optional; 96 otherwise)

: "${WINEARCH:=win32}"
: "${WINEDEBUG:=-all}"
: "${LC_ALL:=zh_CN.UTF-8}"
export WINEARCH WINEDEBUG LC_ALL
: "${WINEPREFIX:?WINEPREFIX must name the scratch prefix}"
: "${HW_SCRATCH:=$(dirname "$WINEPREFIX")/scratch}"
export WINEPREFIX HW_SCRATCH
: "${HW_TEST_TIME_SCALE:=1}"
export HW_TEST_TIME_SCALE

# Seconds a script of the tests waits for something that takes $1 seconds
# at most on a machine of normal speed.
hw_scaled_seconds() { echo $(($1 * HW_TEST_TIME_SCALE)); }
# The build tree (two levels above the prefix) is drive T:, a network drive
# to the program, so test programs can find the files built beside them.
HW_BUILD_TREE=$(cd "$(dirname "$WINEPREFIX")/.." 2>/dev/null && pwd || dirname "$(dirname "$WINEPREFIX")")
export HW_BUILD_TREE

# Debian's 'wine' wrapper prefers the 32-bit loader whenever it is installed,
# so 64-bit prefixes name the 64-bit loader and server themselves.
if [ "$WINEARCH" = win64 ]; then
  export WINELOADER=/usr/lib/wine/wine64 WINESERVER=/usr/lib/wine/wineserver64
  hw_wine() { "$WINELOADER" "$@"; }
  hw_wineserver() { "$WINESERVER" "$@"; }
else
  hw_wine() { wine "$@"; }
  hw_wineserver() { wineserver "$@"; }
fi

# Prints the Windows path of a file in the build tree (others unchanged).
hw_windows_path() {
  case "$1" in
    "$HW_BUILD_TREE"/*) local rest=${1#"$HW_BUILD_TREE"/}; printf 'T:\\%s' "${rest//\//\\}" ;;
    *) printf '%s' "$1" ;;
  esac
}

# Makes a fresh prefix in folder $1 with the project's settings: no drive
# reaches the host's root or a home folder, the drive types of D:, E: (a
# second fixed drive, mapped only by the tests that need one), S: and T:,
# the program's fonts, and with $2 = tests also the tests' own settings.
hw_make_prefix_at() (
  export WINEPREFIX=$1
  rm -rf "$WINEPREFIX"
  WINEDLLOVERRIDES="mscoree,mshtml=" hw_wine wineboot -i >/dev/null 2>&1 || true
  hw_wineserver -w
  local link
  for link in "$WINEPREFIX"/dosdevices/*:; do
    case "$(readlink "$link")" in
      ../drive_c) ;;
      *) rm -f "$link" ;;
    esac
  done
  # The program's fonts: "宋体" falls back to a CJK font of the host. The
  # file is UTF-16 with its byte-order mark: regedit reads the Chinese names
  # the same under every locale (an ANSI file would pass through the
  # locale's code page).
  {
    cat <<'REG'
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\Software\Wine\Drives]
"d:"="hd"
"e:"="hd"
"s:"="network"
"t:"="network"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"宋体"="WenQuanYi Zen Hei"
"SimSun"="WenQuanYi Zen Hei"
"新宋体"="WenQuanYi Zen Hei"
"NSimSun"="WenQuanYi Zen Hei"
REG
    # The tests run on a virtual display without a window manager: Wine
    # hands it no window, instead of waiting two seconds for one each time a
    # top-level window hides or goes.
    if [ "${2:-}" = tests ]; then
      printf '\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n"Managed"="N"\n'
    fi
  } | { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE; } > "$WINEPREFIX/drive_c/hw-setup.reg"
  hw_wine regedit /S 'C:\hw-setup.reg' >/dev/null 2>&1 || true
  hw_wineserver -w
  touch "$WINEPREFIX/.hw-ready-6"
)

# Copies prefix $1 to folder $2. Wine's own DLLs (system32, syswow64: over a
# gigabyte in a 64-bit prefix) are never written once the prefix is made, so
# the copy hard-links them and all prefixes of a build tree share one set on
# disk; everything else, registry and win.ini among them, is a real copy.
hw_copy_prefix() {
  local from=$1 to=$2 dll_folder
  rm -rf "$to"
  mkdir -p "$to"
  tar -C "$from" --exclude=./drive_c/windows/system32 --exclude=./drive_c/windows/syswow64 -cf - . |
    tar -C "$to" -xf -
  for dll_folder in drive_c/windows/system32 drive_c/windows/syswow64; do
    if [ -d "$from/$dll_folder" ]; then
      cp -al "$from/$dll_folder" "$to/$dll_folder"
    fi
  done
}

# Gives the prefix's display DPI $1 (Wine reads LogPixels when a session
# starts: a running session is ended first). Nothing is done when the prefix
# has it already.
hw_set_dpi() {
  local dpi=$1 marker="$WINEPREFIX/.hw-dpi"
  if [ "$(cat "$marker" 2>/dev/null || echo 96)" = "$dpi" ]; then
    return 0
  fi
  hw_wineserver -k 9>&- 2>/dev/null || true
  hw_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1 9>&- || true
  hw_wineserver -k 9>&- 2>/dev/null || true
  hw_wineserver -w 9>&- 2>/dev/null || true
  echo "$dpi" > "$marker"
}

# Creates the prefix once (several tests may start at the same time). With
# HW_PREFIX_TEMPLATE set (the tests' prefixes), the prefix is a copy of that
# one, made first, with the tests' own settings: one wineboot for all the
# prefixes of a build tree.
hw_prepare_prefix() {
  mkdir -p "$(dirname "$WINEPREFIX")" "$HW_SCRATCH/d"
  if [ -n "${HW_PREFIX_TEMPLATE:-}" ]; then
    (
      flock 9
      [ -f "$HW_PREFIX_TEMPLATE/.hw-ready-6" ] || hw_make_prefix_at "$HW_PREFIX_TEMPLATE" tests
    ) 9>"$HW_PREFIX_TEMPLATE.lock"
  fi
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.hw-ready-6" ]; then
      if [ -n "${HW_PREFIX_TEMPLATE:-}" ]; then
        hw_copy_prefix "$HW_PREFIX_TEMPLATE" "$WINEPREFIX"
      else
        hw_make_prefix_at "$WINEPREFIX"
      fi
    fi
    hw_set_dpi "${HW_TEST_DPI:-96}"
    ln -sfn "$HW_SCRATCH/d" "$WINEPREFIX/dosdevices/d:"
    ln -sfn "$HW_BUILD_TREE" "$WINEPREFIX/dosdevices/t:"
    # The shipped programs may live in another build tree (the 64-bit test
    # build checks the 32-bit programs).
    if [ -n "${HW_SHIPPED_BIN_DIR:-}" ]; then
      ln -sfn "$HW_SHIPPED_BIN_DIR" "$WINEPREFIX/dosdevices/s:"
    fi
  ) 9>"$WINEPREFIX.lock"
}

# Starts the prepared prefix's Wine session (its server and the system's own
# processes) on the current display, unless one runs. A program that starts
# the session hands those processes its standard output, which they keep
# open as long as the session lasts, and ctest waits for a test's output to
# close: one test would wait for every later test that keeps the session
# alive. The test runners call this before each test program.
hw_start_session() {
  (
    flock 9
    # The session's processes must not hold the lock (fd 9) either.
    if hw_wineserver </dev/null >/dev/null 2>&1 9>&-; then
      hw_wine cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
    fi
  ) 9>"$WINEPREFIX.lock"
}

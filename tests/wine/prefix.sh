# Shared set-up of the Wine prefixes used by the tests and the demo run.
# Sourced by bash scripts; defines hw_wine, hw_wineserver, hw_windows_path
# and hw_prepare_prefix.
#   WINEARCH      win32 (the shipped 32-bit build) or win64 (the test build)
#   WINEPREFIX    prefix folder, made on first use
#   HW_SCRATCH    scratch folder for test drives
#   HW_SHIPPED_BIN_DIR  folder of the shipped 32-bit programs, drive S: (optional)

: "${WINEARCH:=win32}"
: "${WINEDEBUG:=-all}"
: "${LC_ALL:=zh_CN.UTF-8}"
export WINEARCH WINEDEBUG LC_ALL
: "${WINEPREFIX:?WINEPREFIX must name the scratch prefix}"
: "${HW_SCRATCH:=$(dirname "$WINEPREFIX")/scratch}"
export WINEPREFIX HW_SCRATCH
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

# Creates the prefix once (several tests may start at the same time).
hw_prepare_prefix() {
  mkdir -p "$(dirname "$WINEPREFIX")" "$HW_SCRATCH"
  local lock="$WINEPREFIX.lock"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.hw-ready-3" ]; then
      rm -rf "$WINEPREFIX"
      WINEDLLOVERRIDES="mscoree,mshtml=" hw_wine wineboot -i >/dev/null 2>&1 || true
      hw_wineserver -w
      # No drive may reach the host's root or a home folder.
      local link
      for link in "$WINEPREFIX"/dosdevices/*:; do
        case "$(readlink "$link")" in
          ../drive_c) ;;
          *) rm -f "$link" ;;
        esac
      done
      mkdir -p "$HW_SCRATCH/d"
      ln -sfn "$HW_SCRATCH/d" "$WINEPREFIX/dosdevices/d:"
      ln -sfn "$HW_BUILD_TREE" "$WINEPREFIX/dosdevices/t:"
      # The program's fonts: "宋体" falls back to a CJK font of the host.
      iconv -f UTF-8 -t GBK > "$WINEPREFIX/drive_c/hw-setup.reg" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Wine\Drives]
"d:"="hd"
"s:"="network"
"t:"="network"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"宋体"="WenQuanYi Zen Hei"
"SimSun"="WenQuanYi Zen Hei"
"新宋体"="WenQuanYi Zen Hei"
"NSimSun"="WenQuanYi Zen Hei"
REG
      hw_wine regedit /S 'C:\hw-setup.reg' >/dev/null 2>&1 || true
      hw_wineserver -w
      touch "$WINEPREFIX/.hw-ready-3"
    fi
    # The shipped programs may live in another build tree (the 64-bit test
    # build checks the 32-bit programs).
    if [ -n "${HW_SHIPPED_BIN_DIR:-}" ]; then
      ln -sfn "$HW_SHIPPED_BIN_DIR" "$WINEPREFIX/dosdevices/s:"
    fi
  ) 9>"$lock"
}

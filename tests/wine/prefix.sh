# Shared set-up of the Wine prefix used by the tests and the demo run.
# Sourced by bash scripts; defines hw_prepare_prefix.

: "${WINEARCH:=win32}"
: "${WINEDEBUG:=-all}"
: "${LC_ALL:=zh_CN.UTF-8}"
export WINEARCH WINEDEBUG LC_ALL
: "${WINEPREFIX:?WINEPREFIX must name the scratch prefix}"
: "${HW_SCRATCH:=$(dirname "$WINEPREFIX")/scratch}"
export WINEPREFIX HW_SCRATCH

# Creates the prefix once (several tests may start at the same time).
hw_prepare_prefix() {
  mkdir -p "$(dirname "$WINEPREFIX")" "$HW_SCRATCH"
  local lock="$WINEPREFIX.lock"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.hw-ready" ]; then
      rm -rf "$WINEPREFIX"
      WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1 || true
      wineserver -w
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
      # The program's fonts: "宋体" falls back to a CJK font of the host.
      iconv -f UTF-8 -t GBK > "$WINEPREFIX/drive_c/hw-setup.reg" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Wine\Drives]
"d:"="hd"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"宋体"="WenQuanYi Zen Hei"
"SimSun"="WenQuanYi Zen Hei"
"新宋体"="WenQuanYi Zen Hei"
"NSimSun"="WenQuanYi Zen Hei"
REG
      wine regedit /S 'C:\hw-setup.reg' >/dev/null 2>&1 || true
      wineserver -w
      touch "$WINEPREFIX/.hw-ready"
    fi
  ) 9>"$lock"
}

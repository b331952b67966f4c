# Sourced by the kcreport benchmarks, after they have chosen `exe` and
# `runs`: checks the exe, moves onto a virtual display when there is none
# (running the calling script again there), prepares the Wine prefix for the
# exe's bitness, then bench_work_folder NAME makes a fresh scratch folder with
# kcreport.exe in it and enters it, with the prefix's server kept up.
[ -n "${exe:-}" ] && [ -f "$exe" ] || { echo "kcreport.exe not found; build the kcreport target first" >&2; exit 2; }
exe=$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$exe" "$runs"
fi

build=$(cd "$(dirname "$exe")/.." && pwd)
: "${WINEPREFIX:=$build/wine/bench-prefix}"
# shellcheck source=../../scripts/wine-arch.sh
source "$root/scripts/wine-arch.sh"
WINEARCH=$(hw_exe_wine_arch "$exe")
export WINEPREFIX WINEARCH
# shellcheck source=../../tests/wine/prefix.sh
source "$root/tests/wine/prefix.sh"
hw_prepare_prefix

bench_work_folder() {
  work="$HW_SCRATCH/d/$1"
  rm -rf "$work"
  mkdir -p "$work"
  cp "$exe" "$work/kcreport.exe"
  cd "$work"
  # Keep the prefix's server up between runs, as it is on a running Windows;
  # it goes away by itself a minute after the last run (and may be up still
  # from an earlier one).
  hw_wineserver -p60 </dev/null >/dev/null 2>&1 || true
  hw_wine cmd /c exit </dev/null >/dev/null 2>&1
}

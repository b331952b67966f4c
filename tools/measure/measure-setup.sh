# Sourced by the measuring scripts that run hwcheck in a prefix of their own:
#   hw_measure_setup NAME PROGRAM...
# picks the build (HW_MEASURE_BUILD, else the shipped 32-bit build where
# 32-bit Wine runs, else the 64-bit test build) into $build, checks that each
# PROGRAM.exe is in its bin/, takes Wine's architecture from the first one,
# and starts the prefix build/wine/NAME-prefix (scratch NAME-scratch) on a
# virtual display. Needs $root, the project's top folder.
# HW_MEASURE_DPI gives the prefix's display that DPI (its own prefix,
# NAME-DPI-prefix; the virtual display grows to hold the window above 144).
hw_measure_setup() {
  local name=$1 program
  shift
  source "$root/scripts/wine-arch.sh"
  hw_choose_build
  build=$(cd "${HW_MEASURE_BUILD:-$root/build/$HW_PRESET}" && pwd)
  for program in "$@"; do
    [ -f "$build/bin/$program.exe" ] || { echo "no $build/bin/$program.exe: build it first"; exit 1; }
  done
  WINEARCH=$(hw_exe_wine_arch "$build/bin/$1.exe")
  export WINEARCH
  echo "measuring $build ($WINEARCH): $HW_WINE32_WHY"
  if [ -n "${HW_MEASURE_DPI:-}" ] && [ "$HW_MEASURE_DPI" != 96 ]; then
    name="$name-$HW_MEASURE_DPI"
    export HW_TEST_DPI=$HW_MEASURE_DPI
    [ "$HW_MEASURE_DPI" -le 144 ] || export HW_XVFB_SCREEN=2048x1536x24
    echo "at $HW_MEASURE_DPI DPI"
  fi
  export WINEPREFIX="$build/wine/$name-prefix" HW_SCRATCH="$build/wine/$name-scratch"
  source "$root/tests/wine/prefix.sh"
  source "$root/scripts/xvfb.sh"
  hw_prepare_prefix
  hw_start_virtual_display
}

# Sourced by the measuring scripts that run hwcheck in a prefix of their own:
#   hw_measure_setup NAME PROGRAM...
# picks the build (HW_MEASURE_BUILD, else the shipped 32-bit build where
# 32-bit Wine runs, else the 64-bit test build) into $build, checks that each
# PROGRAM.exe is in its bin/, takes Wine's architecture from the first one,
# and starts the prefix build/wine/NAME-prefix (scratch NAME-scratch) on a
# virtual display. Needs $root, the project's top folder.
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
  export WINEPREFIX="$build/wine/$name-prefix" HW_SCRATCH="$build/wine/$name-scratch"
  source "$root/tests/wine/prefix.sh"
  source "$root/scripts/xvfb.sh"
  hw_prepare_prefix
  hw_start_virtual_display
}

# Sourced: which Wine can run what on this machine.
#   hw_wine32_usable  whether 32-bit Wine starts here, found out by starting
#                     its 32-bit loader (some kernels refuse every 32-bit Linux
#                     program); HW_WINE32_WHY says why in a few words.
#                     HW_NO_WINE32=1 makes it answer no for one run.
#   hw_choose_build   the shipped 32-bit build where 32-bit Wine runs, else
#                     the 64-bit test build: sets HW_PRESET and WINEARCH.
#   hw_exe_wine_arch  win32 or win64 for a Windows program, from its header.
hw_wine32_usable() {
  local output
  if [ -n "${HW_NO_WINE32:-}" ]; then
    HW_WINE32_WHY="HW_NO_WINE32 is set"
    return 1
  fi
  if [ ! -x /usr/lib/wine/wine ]; then
    HW_WINE32_WHY="32-bit Wine (wine32:i386) is not installed"
    return 1
  fi
  if output=$(/usr/lib/wine/wine --version 2>&1); then
    HW_WINE32_WHY="this machine runs 32-bit programs ($output)"
    return 0
  fi
  HW_WINE32_WHY="this machine cannot run 32-bit programs (${output##*: })"
  return 1
}

hw_choose_build() {
  if hw_wine32_usable; then
    HW_PRESET=mingw WINEARCH=win32
  else
    HW_PRESET=mingw64 WINEARCH=win64
  fi
  export WINEARCH
}

hw_exe_wine_arch() {
  local pe machine
  pe=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  machine=$(od -An -tx2 -j"$((pe + 4))" -N2 "$1" | tr -d ' ')
  if [ "$machine" = 8664 ]; then echo win64; else echo win32; fi
}

# Sourced: hw_wine32_usable tells whether 32-bit Wine can start on this
# machine, by starting its 32-bit loader (some kernels refuse every 32-bit
# Linux program). HW_WINE32_WHY says why, in a few words.
# HW_NO_WINE32=1 makes it answer no for one run.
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

# Sourced: hw_start_virtual_display starts an Xvfb on a free display number,
# exports DISPLAY and stops it when the calling script exits.
# HW_XVFB_SCREEN: the screen's size and depth (1280x1024x24 unless told).
hw_start_virtual_display() {
  local number
  for number in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] || break
  done
  Xvfb ":$number" -screen 0 "${HW_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp >/dev/null 2>&1 &
  HW_XVFB_PID=$!
  trap 'kill "$HW_XVFB_PID" 2>/dev/null || true' EXIT
  export DISPLAY=":$number"
  for _ in $(seq 1 50); do
    [ -e "/tmp/.X11-unix/X$number" ] && return 0
    sleep 0.1
  done
  echo "Xvfb did not start" >&2
  return 1
}

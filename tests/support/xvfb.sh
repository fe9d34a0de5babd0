# Sourced by the tests that run the real program: start_xvfb FIRST LAST starts a private X
# server at 1024 x 768 on the first free display number in FIRST..LAST, sets `xpid` (the caller
# stops it by that PID) and exports DISPLAY for it.
start_xvfb() {
  local n display=
  for n in $(seq "$1" "$2"); do
    if [ ! -e /tmp/.X$n-lock ] && [ ! -e /tmp/.X11-unix/X$n ]; then display=:$n; break; fi
  done
  [ -n "$display" ] || { echo "no free display"; exit 1; }
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
  export DISPLAY=$display
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}

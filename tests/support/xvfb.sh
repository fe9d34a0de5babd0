# Sourced by the tests that run the real program.
#
# start_xvfb starts a private X server at 1024 x 768 on a display number that the server picks
# itself (-displayfd), so that two tests never share one; it returns once the server accepts
# clients, sets `xpid` (the caller stops the server by that PID) and exports DISPLAY.
start_xvfb() {
  local dir n=
  dir=$(mktemp -d)
  mkfifo "$dir/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
  xpid=$!
  # The server writes its number when it is ready; end of file if it dies first.
  read -r -t 20 n <"$dir/display" || true
  rm -rf "$dir"
  [[ $n =~ ^[0-9]+$ ]] || { echo "Xvfb did not start"; exit 1; }
  export DISPLAY=:$n
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}

# wait_for SECONDS CONDITION: evaluates the shell CONDITION every 50 ms until it holds; fails
# (and says so on standard error) when it still does not after SECONDS, a whole number.
wait_for() {
  local deadline=$(( ${EPOCHREALTIME/./} + $1 * 1000000 ))
  until eval "$2"; do
    if (( ${EPOCHREALTIME/./} >= deadline )); then
      echo "waited $1 s in vain for: $2" >&2
      return 1
    fi
    sleep 0.05
  done
}

# The program's windows as X sees them.
shown() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }   # how many titled so
focused() { xdotool getwindowfocus getwindowname 2>/dev/null; }                  # the title with the keys
# The open pop-up menu, if any: the program's only window without a title of its own.
menu() {
  local w
  for w in $(xdotool search --onlyvisible --classname '^schaubild$' 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = schaubild ] && echo "$w"
  done
  true
}

# need_tools TOOL...: stops the script with a message when one of them is missing.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)"; exit 1; }
  done
}

# start_program EXE LIST [LOCALE]: a copy of EXE in a fresh folder `work` (so its list file lands
# there) with the text LIST as its list file, on its own X server under LOCALE (C.UTF-8, which
# writes numbers with a decimal point, when not given); sets `app` (its PID) and `win` (its main
# window, with the keys). Everything is stopped and removed at exit.
start_program() {
  work=$(mktemp -d)
  xpid= app=
  trap '[ -n "$app" ] && kill "$app" 2>/dev/null; [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
  cp "$1" "$work/schaubild"
  printf '%s' "$2" >"$work/schaubild.ini"
  start_xvfb
  LC_ALL=${3:-C.UTF-8} "$work/schaubild" >"$work/out.log" 2>&1 &
  app=$!
  win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Eingabe$' | head -1)
  [ -n "$win" ] || { echo "the main window did not appear"; cat "$work/out.log"; exit 1; }
  xdotool windowfocus --sync "$win"
}

#!/usr/bin/env bash
# Under a window manager (openbox): after the secant window took the focus, a click on the main
# window's title bar gives the main window the keys, and they stay there.
#   xvfb_focus_wm.sh PATH/TO/schaubild
set -euo pipefail
exe=${1:?usage: xvfb_focus_wm.sh PATH/TO/schaubild}
for tool in Xvfb xdotool xprop xwininfo openbox import; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
xpid= app= wm=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp "$exe" "$work/schaubild"
printf 'sin(x)\r\n' > "$work/schaubild.ini"

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
start_xvfb
HOME=$work openbox --sm-disable >"$work/wm.log" 2>&1 &
wm=$!
wait_for 10 "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'" || true

LC_ALL=C.UTF-8 "$work/schaubild" >"$work/out.log" 2>&1 &
app=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Eingabe$' | head -1)
[ -n "$win" ] || { echo "the main window did not appear"; cat "$work/out.log"; exit 1; }
xdotool windowactivate --sync "$win"

fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi; }
# Polls until the focused window has the name, or gives up after 5 s.
wait_focus() { wait_for 5 "[ \"\$(focused)\" = '$1' ]"; }
# The focus stays with the window for a second (the old hold snapped back within 0.1 s).
stays() { for _ in $(seq 20); do [ "$(focused)" = "$1" ] || return 1; sleep 0.05; done; }
# The main window's client area on the screen; its title bar lies just above it.
client() {
  xwininfo -id "$win" | sed -n 's/ *Absolute upper-left X: *\(-*[0-9]*\)/\1/p; s/ *Absolute upper-left Y: *\(-*[0-9]*\)/\1/p' | paste -sd' '
}

# "Sekantenverfahren .." / "Sekantenverfahren/Regula Falsi", relative to the main window.
xdotool mousemove --window "$win" 254 8 click 1
wait_for 10 '[ -n "$(menu)" ]' || true
xdotool mousemove --window "$win" 272 28 click 1
check "the secant window takes the focus" "wait_focus Sekantenverfahren"
check "and keeps it" "stays Sekantenverfahren"

# The main window's title bar lies just above its client area.
read -r cx cy < <(client)
xdotool mousemove $((cx + 150)) $((cy - 8)) click 1
check "a click on the main window's title bar gives it the focus" "wait_focus Eingabe"
check "and the focus stays there" "stays Eingabe"

# Dragging the main window by its title bar does the same, after "Beispiele" / "Beispiel 1" of
# the secant window put the focus into its start field.
secant=$(xdotool search --onlyvisible --name '^Sekantenverfahren$' | head -1)
beispiel1() {
  if [ -n "$(menu)" ]; then xdotool key Escape; wait_for 5 '[ -z "$(menu)" ]' || true; fi
  xdotool mousemove --window "$secant" 151 8 click 1
  wait_for 10 '[ -n "$(menu)" ]' || true
  xdotool mousemove --sync --window "$secant" 174 31 click 1
  wait_focus Sekantenverfahren
}
# A click on a menu that is still being mapped can be lost: the command is tried up to three times.
tries=1
until beispiel1 || [ $tries -ge 3 ]; do tries=$((tries + 1)); done
[ $tries = 1 ] || echo "note: Beispiel 1 was chosen $tries times"
check "after Beispiel 1 the secant window has the focus" "[ \"\$(focused)\" = Sekantenverfahren ]"
check "and keeps it after the drawing" "stays Sekantenverfahren"
read -r cx cy < <(client)
xdotool mousemove $((cx + 150)) $((cy - 8)) mousedown 1
for _ in 1 2 3 4; do xdotool mousemove_relative --sync 10 0; done
xdotool mouseup 1
check "the main window moved" "[ \"\$(client)\" != '$cx $cy' ]"
check "after dragging the main window by its title bar it has the focus" "wait_focus Eingabe"
check "and keeps it" "stays Eingabe"

# Typed keys go into the term box: the term drawn is the first line of the list at the end.
# The drawing has ended when the screen has changed and then stays the same across two looks.
screen() { import -window root -depth 8 rgb:- 2>/dev/null | md5sum; }
settled() {
  local now; now=$(screen)
  [ "$now" != "$marked" ] && [ "$now" = "$last" ] && return 0
  last=$now; return 1
}
marked=$(screen); last=$marked
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 40 'x^5'
xdotool key Return
wait_for 15 settled || true

kill -TERM "$app"
wait_for 10 '! kill -0 "$app" 2>/dev/null' || true
app=
check "the list file holds the typed term first" "[ \"\$(head -1 '$work/schaubild.ini' | tr -d '\r')\" = 'x^5' ]"
[ $fail = 0 ] || cat "$work/out.log"
exit $fail

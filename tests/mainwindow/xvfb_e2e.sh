#!/usr/bin/env bash
# The program as a user runs it: a real X server, real key presses, pixels read off the screen.
#   xvfb_e2e.sh PATH/TO/schaubild
set -euo pipefail
exe=${1:?usage: xvfb_e2e.sh PATH/TO/schaubild}
for tool in Xvfb xdotool xprop import convert; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
xpid= app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A copy of the program, so its list file lands in the temporary folder.
cp "$exe" "$work/schaubild"
printf 'sin(x)\r\n' > "$work/schaubild.ini"

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
start_xvfb 150 199

LC_ALL=C.UTF-8 "$work/schaubild" >"$work/out.log" 2>&1 &
app=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Eingabe$' | head -1)
[ -n "$win" ] || { echo "the main window did not appear"; cat "$work/out.log"; exit 1; }
xdotool windowfocus --sync "$win"
sleep 0.5

fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi; }
position() { xdotool getwindowgeometry "$win" | sed -n 's/ *Position: \([0-9]*,[0-9]*\).*/\1/p'; }
check "the main window stands where it was designed" "[ \"\$(position)\" = 318,163 ]"
# The title a window manager shows is the window's own, without the program's name.
title() { xprop -id "${1:-0}" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
check "the main window's title is Eingabe" "[ \"\$(title $win)\" = Eingabe ]"

pixel() { convert "$work/shot.png" -format "%[hex:u.p{$1,$2}]" info:; }
near() {  # near X Y HEX: a pixel of that colour within 2 pixels
  convert "$work/shot.png" -crop 5x5+$(($1-2))+$(($2-2)) +repage txt:- | grep -qi "#$3"
}

# The term box shows the list's first line; replace it and press Enter.
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 40 'x^2'
xdotool key Return
sleep 1.5
import -window root "$work/shot.png"
check "x^2 is drawn: (1|1) lies on the curve" "near 576 320 FFFFFF"
check "x^2 is drawn: the origin lies on the curve" "near 512 384 FFFFFF"
check "the picture is black away from the curve" "[ \"\$(pixel 900 700)\" = 000000 ]"
check "sin(x) is not drawn: (1|0,84) stays dark" "! near 576 330 FFFFFF"
check "the main window is back" "xdotool search --onlyvisible --name '^Eingabe$' >/dev/null"

# Back in the term box the old term is selected: typing replaces it.
xdotool type --delay 40 'x^3'
xdotool key Return
sleep 1.5
import -window root "$work/shot.png"
check "typing after a drawing replaced the term: x^3 passes (-1|-1)" "near 448 448 FFFFFF"
check "typing after a drawing replaced the term: x^2 is gone at (-1|1)" "! near 448 320 FFFFFF"

# A click on the picture hides the main window; "X" brings it back in the top left corner.
xdotool mousemove 900 700 click 1
sleep 0.5
check "a click on the picture hides the main window" "! xdotool search --onlyvisible --name '^Eingabe$' >/dev/null"
xdotool mousemove 1016 8 click 1
sleep 0.8
check "X shows the main window at the top left" "[ \"\$(position)\" = 0,0 ]"
xdotool key Return   # the hint's message box
sleep 0.3

# The secant window, opened from the main menu in the top left corner, takes the typed keys
# in its first start field, also after the main window's paint and when opened again.
focused() { xdotool getwindowfocus getwindowname 2>/dev/null; }
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-0.4}"; }
click 254 8; click 272 28 1.5   # "Sekantenverfahren .." / "Sekantenverfahren/Regula Falsi"
secant=$(xdotool search --onlyvisible --name '^Sekantenverfahren$' | head -1 || true)
check "the secant window is open" "[ -n \"$secant\" ]"
check "the secant window's title is Sekantenverfahren" "[ \"\$(title $secant)\" = Sekantenverfahren ]"
check "the secant window has the keyboard focus" "[ \"\$(focused)\" = Sekantenverfahren ]"
click 397 576; click 420 599 1.5   # "Beispiele" / "Beispiel 1": x^2 - 3 from 1 and 2
check "after Beispiel 1 the secant window has the keyboard focus" "[ \"\$(focused)\" = Sekantenverfahren ]"
xdotool type --delay 40 ',5'   # the start field reads 1,5
xdotool key Return
sleep 1.5
click 272 576 0.8   # "Zurück"
click 254 8; click 272 28 1.5
check "opened again, the secant window has the keyboard focus" "[ \"\$(focused)\" = Sekantenverfahren ]"
xdotool key Return   # the next step
sleep 1.5
click 22 8; click 40 28 1   # "Datei" / "Liste ... "
list=$(xdotool search --onlyvisible --name '^Liste ' | head -1 || true)
check "the list window's title is its own" \
  "[ \"\$(title $list)\" = 'Liste (Hinweis: Klick auf Schaubild => Menü verschwindet bzw. erscheint)' ]"

# Asked to end, the program saves its list.
kill -TERM "$app"
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
check "the program ended on SIGTERM" "! kill -0 $app 2>/dev/null"
app=
# The keys went into the start field, not into the term; the reopened run stepped once more.
firstline() { head -1 "$work/schaubild.ini" | tr -d '\r'; }
check "the list file holds the example's term first" "[ \"\$(firstline)\" = 'x^2 - 3' ]"
check "the list file holds the one step after reopening" "[ \"\$(grep -c '^Kreis ' \"$work/schaubild.ini\")\" = 1 ]"
exit $fail

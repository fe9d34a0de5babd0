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
start_xvfb

LC_ALL=C.UTF-8 "$work/schaubild" >"$work/out.log" 2>&1 &
app=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Eingabe$' | head -1)
[ -n "$win" ] || { echo "the main window did not appear"; cat "$work/out.log"; exit 1; }
xdotool windowfocus --sync "$win"

fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi; }
position() { xdotool getwindowgeometry "$win" | sed -n 's/ *Position: \([0-9]*,[0-9]*\).*/\1/p'; }
check "the main window stands where it was designed" "[ \"\$(position)\" = 318,163 ]"
# The title a window manager shows is the window's own, without the program's name.
title() { xprop -id "${1:-0}" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
check "the main window's title is Eingabe" "[ \"\$(title $win)\" = Eingabe ]"

shot() { import -window root "$work/shot.png"; }
pixel() { convert "$work/shot.png" -format "%[hex:u.p{$1,$2}]" info:; }
near() {  # near X Y HEX: a pixel of that colour within 2 pixels
  convert "$work/shot.png" -crop 5x5+$(($1-2))+$(($2-2)) +repage txt:- | grep -qi "#$3"
}
# The open message box, if any: a dialog that belongs to another window.
message_box() {
  local w
  for w in $(xdotool search --onlyvisible --name '^Schaubild$' 2>/dev/null); do
    xprop -id "$w" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' && echo "$w"
  done
  true
}
# A drawing has ended when what it draws is on the screen: settled, once the screen has
# changed from what `mark` saw and then stays the same across two looks.
screen() { import -window root -depth 8 rgb:- 2>/dev/null | md5sum; }
mark() { marked=$(screen); last=$marked; }
settled() {
  local now; now=$(screen)
  [ "$now" != "$marked" ] && [ "$now" = "$last" ] && return 0
  last=$now; return 1
}

# The term box shows the list's first line; replace it and press Enter. The drawing is done
# when the curve is on the screen and the main window has the keys again.
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 40 'x^2'
xdotool key Return
wait_for 15 'shot && near 576 320 FFFFFF && [ "$(focused)" = Eingabe ]' || true
check "x^2 is drawn: (1|1) lies on the curve" "near 576 320 FFFFFF"
check "x^2 is drawn: the origin lies on the curve" "near 512 384 FFFFFF"
check "the picture is black away from the curve" "[ \"\$(pixel 900 700)\" = 000000 ]"
check "sin(x) is not drawn: (1|0,84) stays dark" "! near 576 330 FFFFFF"
check "the main window is back" "xdotool search --onlyvisible --name '^Eingabe$' >/dev/null"

# Back in the term box the old term is selected: typing replaces it.
xdotool type --delay 40 'x^3'
xdotool key Return
wait_for 15 'shot && near 448 448 FFFFFF && [ "$(focused)" = Eingabe ]' || true
check "typing after a drawing replaced the term: x^3 passes (-1|-1)" "near 448 448 FFFFFF"
check "typing after a drawing replaced the term: x^2 is gone at (-1|1)" "! near 448 320 FFFFFF"

# A click on the picture hides the main window; "X" brings it back in the top left corner.
xdotool mousemove 900 700 click 1
check "a click on the picture hides the main window" "wait_for 10 '[ \$(shown Eingabe) = 0 ]'"
xdotool mousemove 1016 8 click 1
check "X shows the main window at the top left" "wait_for 10 '[ \"\$(position)\" = 0,0 ]'"
# The hint's message box, with the keys.
check "X shows the hint" "wait_for 10 '[ -n \"\$(message_box)\" ] && [ \"\$(xdotool getwindowfocus)\" = \"\$(message_box)\" ]'"
xdotool key Return
wait_for 10 '[ -z "$(message_box)" ]' || true

# The secant window, opened from the main menu in the top left corner, takes the typed keys
# in its first start field, also after the main window's paint and when opened again.
click() { xdotool mousemove "$1" "$2" click 1; }
# choose TITLE_X TITLE_Y ITEM_X ITEM_Y: a menu item, once its menu is open; done when it closed
choose() {
  click "$1" "$2"
  wait_for 10 '[ -n "$(menu)" ]' || true
  click "$3" "$4"
  wait_for 10 '[ -z "$(menu)" ]' || true
}
choose 254 8 272 28   # "Sekantenverfahren .." / "Sekantenverfahren/Regula Falsi"
wait_for 10 '[ "$(focused)" = Sekantenverfahren ]' || true
secant=$(xdotool search --onlyvisible --name '^Sekantenverfahren$' | head -1 || true)
check "the secant window is open" "[ -n \"$secant\" ]"
check "the secant window's title is Sekantenverfahren" "[ \"\$(title $secant)\" = Sekantenverfahren ]"
check "the secant window has the keyboard focus" "[ \"\$(focused)\" = Sekantenverfahren ]"
mark
choose 397 576 420 599   # "Beispiele" / "Beispiel 1": x^2 - 3 from 1 and 2
wait_for 15 settled || true
check "after Beispiel 1 the secant window has the keyboard focus" "[ \"\$(focused)\" = Sekantenverfahren ]"
mark
xdotool type --delay 40 ',5'   # the start field reads 1,5
xdotool key Return
wait_for 15 settled || true
click 272 576   # "Zurück"
wait_for 10 '[ $(shown Sekantenverfahren) = 0 ]' || true
choose 254 8 272 28
check "opened again, the secant window has the keyboard focus" \
  "wait_for 10 '[ \"\$(focused)\" = Sekantenverfahren ]'"
mark
xdotool key Return   # the next step
wait_for 15 settled || true
choose 22 8 40 28   # "Datei" / "Liste ... "
wait_for 10 '[ $(shown "Liste .*") -ge 1 ]' || true
list=$(xdotool search --onlyvisible --name '^Liste ' | head -1 || true)
check "the list window's title is its own" \
  "[ \"\$(title $list)\" = 'Liste (Hinweis: Klick auf Schaubild => Menü verschwindet bzw. erscheint)' ]"

# Asked to end, the program saves its list.
kill -TERM "$app"
wait_for 10 '! kill -0 "$app" 2>/dev/null' || true
check "the program ended on SIGTERM" "! kill -0 $app 2>/dev/null"
app=
# The keys went into the start field, not into the term; the reopened run stepped once more.
firstline() { head -1 "$work/schaubild.ini" | tr -d '\r'; }
check "the list file holds the example's term first" "[ \"\$(firstline)\" = 'x^2 - 3' ]"
check "the list file holds the one step after reopening" "[ \"\$(grep -c '^Kreis ' \"$work/schaubild.ini\")\" = 1 ]"
exit $fail

#!/usr/bin/env bash
# The parameter window as a user drives it: a real X server, the menu opened with the mouse and
# walked with keys, the slider moved with keys, the picture and the points window's title read
# off the screen.
#   xvfb_parameter.sh PATH/TO/schaubild
set -euo pipefail
exe=${1:?usage: xvfb_parameter.sh PATH/TO/schaubild}
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
need_tools Xvfb xdotool xprop import convert
start_program "$exe" $'x^3-t*x\r\n'

fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi; }
title() { xprop -id "${1:-0}" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
shot() { import -window root "$work/shot.png"; }
near() {  # near X Y HEX: a pixel of that colour within 2 pixels
  convert "$work/shot.png" -crop 5x5+$(($1-2))+$(($2-2)) +repage txt:- | grep -qi "#$3"
}
points_title() { title "$(xdotool search --onlyvisible --name '^Besondere Punkte' 2>/dev/null | head -1)"; }
click() { xdotool mousemove "$1" "$2" click 1; }
# The menu "Sekantenverfahren ..", in the main window's menu bar, walked down to its n-th item.
item() {
  local x y
  eval "$(xdotool getwindowgeometry --shell "$win")"
  x=$((X + 254)) y=$((Y + 8))
  click "$x" "$y"
  wait_for 10 '[ -n "$(menu)" ]' || true
  for ((i = 0; i < $1; ++i)); do xdotool key Down; done
  xdotool key Return
  wait_for 10 '[ -z "$(menu)" ]' || true
}

# Without the window t is no name: the curve of x^3, through (1|1). One unit is 64 pixels.
xdotool key Return
wait_for 15 'shot && near 576 320 FFFFFF && [ "$(focused)" = Eingabe ]' || true
check "without the window x^3-t*x is drawn as x^3" "near 576 320 FFFFFF"

item 4   # "Besondere Punkte ..."
wait_for 15 '[ "$(points_title)" = "Besondere Punkte" ]' || true
check "the points window is open" "[ \"\$(points_title)\" = 'Besondere Punkte' ]"
item 3   # "Parameter ..."
wait_for 15 '[ "$(focused)" = Parameter ]' || true
check "the parameter window has the keys" "[ \"\$(focused)\" = Parameter ]"
# t = 1: f(1) = 0 and the title says so.
wait_for 15 '[ "$(points_title)" = "Besondere Punkte: f_t(x) = x^3-t*x, t = 1" ]' || true
check "the points window's title shows t = 1" \
  "[ \"\$(points_title)\" = 'Besondere Punkte: f_t(x) = x^3-t*x, t = 1' ]"

# Name, value, von, bis, Schritt: five tabs to the slider; End goes to bis = 5.
xdotool key Tab Tab Tab Tab Tab End
wait_for 15 '[ "$(points_title)" = "Besondere Punkte: f_t(x) = x^3-t*x, t = 5" ] && shot && near 576 640 FFFFFF' || true
check "End: t = 5 in the title" "[ \"\$(points_title)\" = 'Besondere Punkte: f_t(x) = x^3-t*x, t = 5' ]"
check "End: f(1) = 1 - 5 = -4 is drawn" "near 576 640 FFFFFF"
check "End: the curve of x^3 is gone" "! near 576 320 FFFFFF"
check "the slider keeps the keys" "[ \"\$(focused)\" = Parameter ]"

# Twenty tenths back, key by key: t = 3, f(1) = -2.
for ((i = 0; i < 20; ++i)); do xdotool key Left; done
wait_for 15 '[ "$(points_title)" = "Besondere Punkte: f_t(x) = x^3-t*x, t = 3" ] && shot && near 576 512 FFFFFF' || true
check "20 x Left: t = 3 in the title" "[ \"\$(points_title)\" = 'Besondere Punkte: f_t(x) = x^3-t*x, t = 3' ]"
check "20 x Left: f(1) = -2 is drawn" "near 576 512 FFFFFF"

# Five tabs on to "Schließen", Space: closed, t means what it meant.
xdotool key Tab Tab Tab Tab Tab space
wait_for 15 '[ "$(points_title)" = "Besondere Punkte" ] && shot && near 576 320 FFFFFF' || true
check "closed: the points window's title is plain again" "[ \"\$(points_title)\" = 'Besondere Punkte' ]"
check "closed: x^3 is drawn again" "near 576 320 FFFFFF"
check "closed: the parameter window is gone" "[ \$(shown Parameter) = 0 ]"

kill -TERM "$app"
wait_for 10 '! kill -0 "$app" 2>/dev/null' || true
app=
check "the list file holds the term as typed" "[ \"\$(head -1 \"$work/schaubild.ini\" | tr -d '\r')\" = 'x^3-t*x' ]"
exit $fail

#!/usr/bin/env bash
# «Schnittpunkte ...» and «Tangente ...» as a user reaches them: a real X server, the main menu
# and typed keys; what the windows show is read back through «Kopieren» and the clipboard.
#   xvfb_cut_tangent.sh PATH/TO/schaubild
set -euo pipefail
exe=${1:?usage: xvfb_cut_tangent.sh PATH/TO/schaubild}
for tool in Xvfb xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)"; exit 1; }
done

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
# The C locale: numbers are written with a decimal point.
start_program "$exe" $'x\r\n'

fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi; }
clipboard() { xclip -selection clipboard -o 2>/dev/null || true; }

# x^2 over the list's x: drawn when the main window has the keys again.
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 40 'x^2'
xdotool key Return
wait_for 15 '[ "$(focused)" = Eingabe ]' || true

# open_analysis N: the N-th entry of the menu "Sekantenverfahren ..", chosen with the keys once
# the menu is open (after the two secant entries, «Parameter ...», «Besondere Punkte ...» and
# «Wertetabelle ...»).
open_analysis() {
  local x y
  eval "$(xdotool getwindowgeometry --shell "$win")"
  x=$((X + 254)) y=$((Y + 8))
  xdotool mousemove "$x" "$y" click 1
  wait_for 10 '[ -n "$(menu)" ]' || true
  for ((i = 0; i < $1; ++i)); do xdotool key Down; done
  xdotool key Return
}

open_analysis 6
check "«Schnittpunkte ...» opens its window with the keys" \
  "wait_for 10 '[ \"\$(focused)\" = Schnittpunkte ]'"
# The line chooser first, then «Im Schaubild markieren», then «Kopieren».
printf 'leer' | xclip -selection clipboard
xdotool key Tab Tab space
check "x^2 and x meet at (0|0) and (1|1)" \
  "wait_for 10 '[ \"\$(clipboard)\" = \"\$(printf \"S1(0|0)\nS2(1|1)\")\" ]'"

open_analysis 7
check "«Tangente ...» opens its window with the keys" "wait_for 10 '[ \"\$(focused)\" = Tangente ]'"
# x0 has the keys; then «Zeichnen», then «Kopieren».
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 40 '1'
xdotool key Tab Tab space
check "the tangent and normal of x^2 at 1" \
  "wait_for 10 '[ \"\$(clipboard)\" = \"\$(printf \"t(x) = 2*x - 1\nn(x) = -0.5*x + 1.5\nB(1|1)\nm = 2\")\" ]'"
# A right click on the graph at x = -2 (above the main window): «Tangente ...» with x0 = -2.
printf 'leer' | xclip -selection clipboard
xdotool mousemove 384 100 click 3
check "a right click on the graph opens a menu" "wait_for 10 '[ -n \"\$(menu)\" ]'"
xdotool key Down Return
check "the menu's «Tangente ...» gives the window the keys" "wait_for 10 '[ \"\$(focused)\" = Tangente ]'"
xdotool key space   # «Kopieren» kept the keys
check "the tangent of x^2 at the x under the mouse" \
  "wait_for 10 '[ \"\$(clipboard)\" = \"\$(printf \"t(x) = -4*x - 4\nn(x) = 0.25*x + 4.5\nB(-2|4)\nm = -4\")\" ]'"
# «Zeichnen» with the keys: both lines join the list the program keeps.
xdotool key shift+Tab space
kill -TERM "$app"
wait_for 10 '! kill -0 "$app" 2>/dev/null' || true
app=
listed() { tr -d '\r' <"$work/schaubild.ini" | grep -qxF -e "$1"; }
check "«Zeichnen» put the tangent and the normal into the list" "listed '-4*x - 4' && listed '0.25*x + 4.5'"
exit $fail

#!/usr/bin/env bash
# Makes docs/family-locus.png: f_t(x) = x^2-2*t*x for t from -2 to 2 in steps of 1/2 with the
# locus of its low points, typed into the program under a private Xvfb. Not run by ctest.
#   parameter_shot.sh PATH/TO/schaubild OUT.png
set -euo pipefail
exe=${1:?usage: parameter_shot.sh PATH/TO/schaubild OUT.png}
out=${2:?usage: parameter_shot.sh PATH/TO/schaubild OUT.png}
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
start_program "$exe" $'x^2-2*t*x\r\n' de_DE.UTF-8
xdotool key Return
wait_for 15 '[ "$(focused)" = Eingabe ]'
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $((X + 254)) $((Y + 8)) click 1
wait_for 10 '[ -n "$(menu)" ]'
xdotool key Down Down Down Return   # "Parameter ..."
wait_for 15 '[ "$(focused)" = Parameter ]'
field() { xdotool key Tab ctrl+a; xdotool type --delay 30 -- "$1"; xdotool key Return; }
field 1; field -2; field 2; field 1/2
xdotool key Tab Tab space          # "Schar zeichnen"
sleep 1
xdotool key Tab Tab Tab Down       # "Tiefpunkte"
xdotool key shift+Tab space        # "Ortskurve"
param=$(xdotool search --onlyvisible --name '^Parameter$' | head -1)
# Done when the sentence is there: the window's label grows no more; give it a moment.
sleep 4
import -window root "$out"

#!/usr/bin/env bash
# Zoom and pan under a real X server: a real wheel notch, typed keys, the fields read back
# through the clipboard and the picture off the screen. The screen is 1024 x 768, so one
# picture centimetre is 64 pixels and the origin lies at (512, 384).
#   xvfb_zoom.sh PATH/TO/schaubild
set -euo pipefail
exe=${1:?usage: xvfb_zoom.sh PATH/TO/schaubild}
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
need_tools Xvfb xdotool xclip import convert
start_program "$exe" $'x^2\r\n'

fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi; }
shot() { import -window root "$work/shot.png"; }
near() {  # near X Y HEX: a pixel of that colour within 2 pixels
  convert "$work/shot.png" -crop 5x5+$(($1-2))+$(($2-2)) +repage txt:- | grep -qi "#$3"
}
screen() { import -window root -depth 8 rgb:- 2>/dev/null | md5sum; }
mark() { marked=$(screen); last=$marked; }
settled() {  # the screen changed since `mark` and then stayed the same across two looks
  local now; now=$(screen)
  [ "$now" != "$marked" ] && [ "$now" = "$last" ] && return 0
  last=$now; return 1
}
# The main window's fields, read with the keys: from the term box back to LEy and LEx, then on
# to x0 and y0, each copied to the clipboard.
copy_field() {
  # Emptied first by a short-lived owner that gives way to the program's copy.
  printf '' | xclip -selection clipboard 2>/dev/null || true
  xdotool key ctrl+a ctrl+c
  wait_for 5 '[ -n "$(xclip -selection clipboard -o 2>/dev/null)" ]' || true
  xclip -selection clipboard -o 2>/dev/null
}
fields() {
  local lex ley x0 y0
  xdotool key shift+Tab shift+Tab shift+Tab; lex=$(copy_field)
  xdotool key Tab; ley=$(copy_field)
  xdotool key Tab Tab Tab; x0=$(copy_field)
  xdotool key Tab; y0=$(copy_field)
  echo "$lex $ley $x0 $y0"
}

# Draw x^2 with Enter; the main window comes back with the keys.
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 40 'x^2'
xdotool key Return
wait_for 15 'shot && near 640 128 FFFFFF && [ "$(focused)" = Eingabe ]' || true
check "x^2 is drawn: (2|4) lies on the curve" "near 640 128 FFFFFF"
# A click on the picture hides the main window and gives the keys to the picture.
mark
xdotool mousemove 900 700 click 1
check "a click on the picture hides the main window" "wait_for 10 '[ \$(shown Eingabe) = 0 ]'"
check "the picture has the keys" "wait_for 10 '[ \"\$(focused)\" = Schaubild ]'"
wait_for 10 settled || true
import -window root -depth 8 rgb:"$work/home.rgb"

# One notch up over (2|4): it stays under the mouse; 80 pixels a unit now, x0 = 0,4 and
# y0 = 0,8, so (1,5|2,25) comes to (600|268).
mark
xdotool mousemove 640 128 click 4
wait_for 15 settled || true
shot
check "after a wheel notch (2|4) is still under the mouse" "near 640 128 FFFFFF"
check "after a wheel notch (1,5|2,25) lies at (600|268)" "near 600 268 FFFFFF"
check "the main window stays hidden" "[ \$(shown Eingabe) = 0 ]"
# One centimetre to the right (x0 = 0,4 + 1/1,25), then + around the centre.
mark
xdotool key Right
wait_for 15 settled || true
mark
xdotool key plus
wait_for 15 settled || true
check "the picture kept the keys" "[ \"\$(focused)\" = Schaubild ]"

# The fields hold the new scale: 1,25·1,25 to the 3 decimals a pixel needs.
xdotool mousemove 900 700 click 1
wait_for 10 '[ "$(focused)" = Eingabe ]' || true
got=$(fields)
check "the fields read 1.563 1.563 1.2 0.8 (they read: $got)" "[ \"$got\" = '1.563 1.563 1.2 0.8' ]"

# Pos1 goes back to the picture drawn by Enter.
xdotool mousemove 900 700 click 1
wait_for 10 '[ "$(focused)" = Schaubild ]' || true
mark
xdotool key Home
wait_for 15 settled || true
import -window root -depth 8 rgb:"$work/back.rgb"
# Inside its outline: the ground is outlined with the pen the drawing before left, which was
# the first drawing's black pen for the picture drawn by Enter.
inner() { convert -size 1024x768 -depth 8 "rgb:$1" -crop 1022x766+1+1 +repage rgb:- | md5sum; }
check "Pos1 gives the picture of the last drawing again" "[ \"\$(inner $work/home.rgb)\" = \"\$(inner $work/back.rgb)\" ]"
xdotool mousemove 900 700 click 1
wait_for 10 '[ "$(focused)" = Eingabe ]' || true
got=$(fields)
check "after Pos1 the fields read 1 1 0 0 (they read: $got)" "[ \"$got\" = '1 1 0 0' ]"
exit $fail

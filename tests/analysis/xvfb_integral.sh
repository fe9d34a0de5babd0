#!/usr/bin/env bash
# «Integral ...» as a user runs it: the menu, typed bounds, the shading read off the screen.
#   xvfb_integral.sh PATH/TO/schaubild
set -euo pipefail
exe=${1:?usage: xvfb_integral.sh PATH/TO/schaubild}
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
start_program "$exe" $'x\r\n'

fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi; }
shot() { import -window root "$work/shot.png"; }
pixel() { convert "$work/shot.png" -format "%[hex:u.p{$1,$2}]" info:; }

# x^2 - 1 at the default scale on 1024 x 768: one unit is 64 pixels, the origin at (512|384).
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 40 'x^2-1'
xdotool key Return
wait_for 15 'shot && [ "$(pixel 512 448)" = FFFFFF ] && [ "$(focused)" = Eingabe ]' || true
check "x^2-1 is drawn: (0|-1) lies on the curve" "[ \"\$(pixel 512 448)\" = FFFFFF ]"

# The menu "Sekantenverfahren .." of the main window at (318|163); its last item is «Integral ...».
xdotool mousemove 572 171 click 1
wait_for 10 '[ -n "$(menu)" ]' || true
xdotool key Up Return
check "the integral window opens with the keys" "wait_for 15 '[ \"\$(focused)\" = Integral ]'"
# Between the curve and the x-axis at x = 1/4, y = -1/2: the tint of a negative part.
negative=5C281C
check "the area from -1 to 1 is shaded" "wait_for 15 'shot && [ \"\$(pixel 528 416)\" = $negative ]'"
check "left of 0 too" "[ \"\$(pixel 496 416)\" = $negative ]"
check "above the x-axis nothing" "[ \"\$(pixel 528 352)\" = 000000 ]"

# «von» has the keys: 0 and Enter.
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 40 '0'
xdotool key Return
check "from 0 the part left of 0 is no longer shaded, right of 0 it still is" \
  "wait_for 15 'shot && [ \"\$(pixel 496 416)\" = 000000 ] && [ \"\$(pixel 528 416)\" = $negative ]'"
check "the integral window keeps the keys" "wait_for 10 '[ \"\$(focused)\" = Integral ]'"

# «Schraffur entfernen»: five tabs on from «von» (bis, choice, Berechnen, Kopieren).
xdotool key Tab Tab Tab Tab Tab space
check "«Schraffur entfernen» clears the picture" "wait_for 15 'shot && [ \"\$(pixel 528 416)\" = 000000 ]'"
check "the curve stays" "[ \"\$(pixel 512 448)\" = FFFFFF ]"

kill "$app" 2>/dev/null || true
exit $fail

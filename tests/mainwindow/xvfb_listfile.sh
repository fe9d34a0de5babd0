#!/usr/bin/env bash
# The list file of a program installed where it may not write: the executable runs from a
# read-only folder under a real X server, a term is typed, and the program is ended by SIGTERM
# or "Beenden". Needs root for its own mounts; they live in a private mount namespace.
#   xvfb_listfile.sh PATH/TO/schaubild
set -euo pipefail
exe=$(readlink -f "${1:?usage: xvfb_listfile.sh PATH/TO/schaubild}")

if [ -z "${SB_PRIVATE_MOUNTS:-}" ]; then
  if ! unshare -m --propagation private true 2>/dev/null; then
    echo "SKIP: needs root to mount file systems"; exit 77
  fi
  SB_PRIVATE_MOUNTS=1 exec unshare -m --propagation private bash "$0" "$exe"
fi

for tool in Xvfb xdotool strace mount; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)"; exit 1; }
done
# A namespace of its own does not yet allow mounting (a container without the capability).
probe=$(mktemp -d)
if ! { mount -t tmpfs -o size=16k tmpfs "$probe" && umount "$probe" &&
       mount --bind "$probe" "$probe" && mount -o remount,bind,ro "$probe" && umount "$probe"; } 2>/dev/null; then
  umount "$probe" 2>/dev/null || true
  rmdir "$probe"
  echo "SKIP: cannot mount file systems here"; exit 77
fi
rmdir "$probe"

work=$(mktemp -d)
chmod 755 "$work"
xpid= app= tracer=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$tracer" ] && kill "$tracer" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  wait 2>/dev/null || true
  for m in "$work/rocfg" "$work/bin"; do umount "$m" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The program in a folder that nobody may write, as /usr/bin is for a user.
mkdir "$work/bin"
cp "$exe" "$work/bin/schaubild"
mount --bind "$work/bin" "$work/bin"
mount -o remount,bind,ro "$work/bin"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
start_xvfb

fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi; }
bytes() { od -An -c "$1" | tr -s ' ' | tr -d '\n'; }

# start LOG: the program under strace, which logs its renames, syncs and folder opens
start() {
  LC_ALL=C.UTF-8 strace -f -qq -o "$1" -e trace=rename,renameat,renameat2,fsync,openat,close \
    "$work/bin/schaubild" >"$work/out.log" 2>"$work/err.log" &
  tracer=$!
  win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Eingabe$' | head -1)
  [ -n "$win" ] || { echo "the main window did not appear"; cat "$work/err.log"; exit 1; }
  app=$(pgrep -P "$tracer" -x schaubild)
  xdotool windowfocus --sync "$win"
}
# The run's first drawing: it has taken the term once the picture is shown, and it is done
# when the main window is back with the keys.
type_term() {
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 40 "$1"
  xdotool key Return
  wait_for 15 '[ "$(shown Schaubild)" = 1 ] && [ "$(shown Eingabe)" = 1 ] && [ "$(focused)" = Eingabe ]' || true
}
ended() {
  wait_for 10 '! kill -0 "$tracer" 2>/dev/null' || true
  ! kill -0 "$app" 2>/dev/null && ! kill -0 "$tracer" 2>/dev/null && { wait "$tracer" || true; app= tracer=; }
}
# saves LOG FILE: how many renames onto FILE the log shows
saves() { grep -c "rename.*\"$2\"" "$1" || true; }
# folder_synced LOG FILE: after the rename onto FILE, the folder is opened and synced
folder_synced() {
  awk -v file="\"$2\"" -v folder="\"$(dirname "$2")/\"" '
    index($0, "rename") && index($0, file) { renamed = 1; next }
    renamed && index($0, "openat(") && index($0, folder) && index($0, "O_DIRECTORY") {
      split($0, r, "= "); fd = r[2] + 0; next }
    renamed && fd && $0 ~ ("fsync\\(" fd "\\) += 0") { ok = 1 }
    END { exit !ok }' "$1"
}

list=$XDG_CONFIG_HOME/schaubild/schaubild.ini

# First run: no list anywhere; SIGTERM saves the typed term into the configuration folder.
start "$work/trace1"
type_term 'x^3'
kill -TERM "$app"
check "the program ended on SIGTERM" ended
check "nothing was written beside the executable" "[ \"\$(ls -A $work/bin)\" = schaubild ]"
check "the list is in XDG_CONFIG_HOME" "[ \"\$(bytes $list)\" = ' x ^ 3 \r \n' ]"
check "its folder was made for the user only" "[ \"\$(stat -c %a $XDG_CONFIG_HOME/schaubild)\" = 700 ]"
check "no temporary file is left" "[ \"\$(ls -A $XDG_CONFIG_HOME/schaubild)\" = schaubild.ini ]"
check "one SIGTERM saves once" "[ \"\$(saves $work/trace1 $list)\" = 1 ]"
check "the folder is synced after the rename" "folder_synced $work/trace1 $list"
check "nothing on standard error" "[ ! -s $work/err.log ]"

# Second run: the list is read back from there; "Beenden" saves once as well.
start "$work/trace2"
type_term 'sin(x)'
wx=$(xdotool getwindowgeometry "$win" | sed -n 's/ *Position: \([0-9]*\),.*/\1/p')
wy=$(xdotool getwindowgeometry "$win" | sed -n 's/ *Position: [0-9]*,\([0-9]*\).*/\1/p')
xdotool mousemove $((wx + 15)) $((wy + 10)) click 1   # "Datei"
wait_for 10 '[ -n "$(menu)" ]' || true
xdotool key Up Return                                  # its last item, "Beenden"
check "the program ended on Beenden" ended
check "the list holds the new term before the one read at start" \
  "[ \"\$(bytes $list)\" = ' s i n ( x ) \r \n x ^ 3 \r \n' ]"
check "Beenden saves once" "[ \"\$(saves $work/trace2 $list)\" = 1 ]"

# Third run: the configuration is on read-only media. SIGTERM tells why in one line and the
# list there stays as it was.
mkdir -p "$work/rocfg"
mount -t tmpfs -o size=64k tmpfs "$work/rocfg"
mkdir "$work/rocfg/schaubild"
printf 'cos(x)\r\n' > "$work/rocfg/schaubild/schaubild.ini"
mount -o remount,ro "$work/rocfg"
export XDG_CONFIG_HOME=$work/rocfg
start "$work/trace3"
type_term 'x^2'
kill -TERM "$app"
check "the program ended on SIGTERM with its list unsaved" ended
check "the list on the read-only medium is unchanged" \
  "[ \"\$(bytes $work/rocfg/schaubild/schaubild.ini)\" = ' c o s ( x ) \r \n' ]"
expected="schaubild: Die Liste kann nicht in \"$work/rocfg/schaubild/schaubild.ini\" gespeichert werden: Der Datenträger ist schreibgeschützt."
check "one line on standard error names the file and the reason" \
  "[ \"\$(cat $work/err.log)\" = \"\$expected\" ]"
[ $fail = 0 ] || { echo "standard error:"; cat "$work/err.log"; }
exit $fail

#!/usr/bin/env bash
# Builds the Debian package from the build folder (into a temporary folder, not the build tree),
# unpacks it and starts the unpacked program under a private X server.
#   deb_package.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: deb_package.sh BUILD_DIR}
for tool in cpack dpkg-deb dpkg-shlibdeps Xvfb xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
xpid= app=
# cpack's install step records what it installed in the build folder; leave that as it was.
manifest=$build/install_manifest.txt
[ -e "$manifest" ] && cp -p "$manifest" "$work/manifest.saved"
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  wait 2>/dev/null || true
  if [ -e "$work/manifest.saved" ]; then cp -p "$work/manifest.saved" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; exit 1; }
debs=("$work"/pkg/schaubild_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "no schaubild_<version>_amd64.deb"; ls "$work/pkg"; exit 1; }
deb=${debs[0]}
echo "built $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for p in libqt6widgets6 libqt6printsupport6 libcups2 fonts-liberation qt6-translations-l10n; do
  check "the package depends on $p" "[[ \", \$depends,\" == *\", $p\"[\ ,]* ]]"
done
dpkg-deb -c "$deb" >"$work/contents"
for f in usr/bin/schaubild 'usr/share/applications/.*\.desktop' 'usr/share/metainfo/.*\.metainfo\.xml' \
         'usr/share/icons/hicolor/256x256/apps/.*\.png' 'usr/share/icons/hicolor/scalable/apps/.*\.svg'; do
  check "the package holds $f" "grep -q ' ./$f\$' '$work/contents'"
done

dpkg-deb -x "$deb" "$work/root"
exe=$work/root/usr/bin/schaubild

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
start_xvfb
mkdir -p "$work/config" "$work/home"

# Installed, the program's folder is not the user's to write: run it from a read-only view of
# the unpacked folder (a private mount namespace), so its list goes to XDG_CONFIG_HOME.
bin=$(dirname "$exe")
readonly_bin=0
if unshare -m --propagation private true 2>/dev/null; then
  readonly_bin=1
  HOME=$work/home XDG_CONFIG_HOME=$work/config LC_ALL=C.UTF-8 \
    unshare -m --propagation private bash -c \
      'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && exec "$2"' _ "$bin" "$exe" \
      >"$work/out.log" 2>&1 &
else
  echo "note: no private mounts here; the program runs from a writable folder"
  HOME=$work/home XDG_CONFIG_HOME=$work/config LC_ALL=C.UTF-8 "$exe" >"$work/out.log" 2>&1 &
fi
app=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Eingabe$' | head -1 || true)
check "the unpacked program shows its main window" "[ -n '$win' ]"
if [ -n "$win" ]; then
  xprop -id "$win" _NET_WM_ICON >"$work/icon" 2>&1 || true
  check "the main window carries the icon" "grep -q '^_NET_WM_ICON(CARDINAL) = ' '$work/icon'"
fi
if [ -n "$win" ]; then
  xdotool windowfocus --sync "$win"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 40 'x^2'
  xdotool key Return
  # The first drawing has taken the term once the picture is shown; done when the main
  # window is back with the keys.
  wait_for 15 '[ "$(shown Schaubild)" = 1 ] && [ "$(shown Eingabe)" = 1 ] && [ "$(focused)" = Eingabe ]' || true
fi
kill -TERM "$app"
rc=0
wait "$app" || rc=$?
app=
check "the program ends on SIGTERM with status 0" "[ $rc = 0 ]"
if [ $readonly_bin = 1 ]; then
  check "the typed term is kept in XDG_CONFIG_HOME" \
    "[ \"\$(od -An -c '$work/config/schaubild/schaubild.ini' | tr -s ' ' | tr -d '\n')\" = ' x ^ 2 \r \n' ]"
  check "nothing was written beside the program" "[ \"\$(ls -A '$bin')\" = schaubild ]"
fi
# Run as root from a system folder that root may write (the unpacked program seen at
# /usr/local/bin in a private mount namespace), the list still goes to the configuration folder.
if [ "$(id -u)" = 0 ] && unshare -m --propagation private true 2>/dev/null; then
  mkdir -p "$work/config-root"
  HOME=$work/home XDG_CONFIG_HOME=$work/config-root LC_ALL=C.UTF-8 \
    unshare -m --propagation private bash -c \
      'mount --bind "$1" /usr/local/bin && exec /usr/local/bin/schaubild' _ "$bin" \
      >"$work/out-root.log" 2>&1 &
  app=$!
  win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Eingabe$' | head -1 || true)
  check "run as root from /usr/local/bin, the program shows its main window" "[ -n '$win' ]"
  kill -TERM "$app"
  wait "$app" || true
  app=
  check "run as root from /usr/local/bin, nothing was written beside the program" "[ \"\$(ls -A '$bin')\" = schaubild ]"
  check "run as root from /usr/local/bin, the list is kept in XDG_CONFIG_HOME" \
    "[ -f '$work/config-root/schaubild/schaubild.ini' ]"
else
  echo "note: not root or no private mounts; the run from a system folder is left out"
fi
[ $fail = 0 ] || cat "$work/out.log"
exit $fail

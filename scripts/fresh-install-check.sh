#!/usr/bin/env bash
# Installs a built package on a fresh Debian 12 (debootstrap into a temporary folder) with
# --no-install-recommends, and checks that the Depends are enough and that each is there for a
# reason: the program starts under X with them alone, finds its fonts and Qt's German texts.
#   sudo scripts/fresh-install-check.sh build/schaubild_<version>_amd64.deb [MIRROR]
# Needs root, debootstrap, Xvfb and xdotool, and downloads about 200 MB of Debian packages.
# Without root it says so and ends with 77 (skipped). KEEP_ROOT=1 keeps the system for a look.
set -euo pipefail
deb=${1:?usage: fresh-install-check.sh PACKAGE.deb [MIRROR]}
mirror=${2:-http://deb.debian.org/debian}
if [ "$(id -u)" != 0 ]; then
  echo "skipped: debootstrap and chroot need root"
  exit 77
fi
for tool in debootstrap Xvfb xdotool fc-match dpkg-deb readelf; do
  command -v "$tool" >/dev/null || { echo "missing $tool (apt-get install debootstrap xvfb xdotool fontconfig)"; exit 1; }
done
deb=$(realpath "$deb")

root=$(mktemp -d /var/tmp/schaubild-fresh.XXXXXX)
chmod 755 "$root"   # apt downloads as _apt
xpid= app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  for m in tmp/.X11-unix dev/pts dev sys proc; do
    mountpoint -q "$root/$m" && umount -l "$root/$m" || true
  done
  if [ "${KEEP_ROOT:-0}" = 1 ]; then echo "kept: $root"; else rm -rf --one-file-system "$root"; fi
}
trap cleanup EXIT

fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi; }
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

echo "debootstrap bookworm (minbase) from $mirror ..."
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 \
  || { tail -20 "$root.debootstrap.log"; exit 1; }
rm -f "$root.debootstrap.log"
cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
SOURCES
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount -t sysfs sys "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"

cp "$deb" "$root/tmp/schaubild.deb"
in_root apt-get update -q >/dev/null
before=$(in_root dpkg-query -W -f '${Package}\n' | sort)
echo "installing $(basename "$deb") with --no-install-recommends ..."
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  /tmp/schaubild.deb >"$root/tmp/install.log" 2>&1 || { tail -30 "$root/tmp/install.log"; exit 1; }
after=$(in_root dpkg-query -W -f '${Package}\n' | sort)
echo "$(comm -13 <(echo "$before") <(echo "$after") | wc -l) packages installed"
check "the package is installed" "in_root dpkg -s schaubild >/dev/null"
# (Outputs are read whole before grep looks at them: a grep -q that stops early would fail the
# pipe under pipefail.)
ldd_out=$(in_root ldd /usr/bin/schaubild)
check "every library the program needs is found" "! grep -q 'not found' <<<\"\$ldd_out\""

# Each entry of Depends, and why it is there.
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/([^)]*)//; s/|.*//; s/ //g' | grep .)
libs=$(sed -n 's/.*=> \(\/[^ ]*\) .*/\1/p' <<<"$ldd_out")
needed=$(LC_ALL=C readelf -d "$root/usr/bin/schaubild" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')
font() { FONTCONFIG_SYSROOT=$root fc-match -f '%{file}' "$1"; }
for p in $depends; do
  case $p in
    fonts-liberation)
      f=$(font 'Courier New'); g=$(font 'Liberation Sans')
      echo "  $p: Courier New -> $f, Liberation Sans -> $g"
      check "$p: the terms' Courier New and the list window's Liberation Sans" \
        "[[ '$f' == */fonts-liberation/* || '$f' == */liberation/* ]] && [[ '$g' == *LiberationSans-Regular* ]]" ;;
    fonts-dejavu-core)
      f=$(font 'MS Sans Serif')
      echo "  $p: MS Sans Serif -> $f"
      check "$p: the windows' MS Sans Serif is DejaVu Sans" "[[ '$f' == *DejaVuSans.ttf ]]" ;;
    qt6-translations-l10n)
      owner=$(in_root dpkg -S /usr/share/qt6/translations/qtbase_de.qm 2>/dev/null || true)
      echo "  $p: ${owner#*: }"
      check "$p: Qt's German texts" "[[ '$owner' == '$p: '* ]]" ;;
    *)
      owned=
      for n in $needed; do
        path=$(echo "$libs" | grep "/$n\$" | head -1 || true)
        [ -n "$path" ] || continue
        # By file name: with /lib merged into /usr, dpkg knows a library under either path.
        owners=$(in_root dpkg -S "*/$(basename "$(readlink -f "$root$path")")" 2>/dev/null || true)
        grep -q "^$p\(:[a-z0-9]*\)\?: " <<<"$owners" && owned="$owned $n"
      done
      echo "  $p:${owned:- nothing the program links}"
      check "$p: holds a library the program links" "[ -n '$owned' ]" ;;
  esac
done
check "qt6-qpa-plugins is not installed" "! in_root dpkg -s qt6-qpa-plugins >/dev/null 2>&1"

# The program under an X server of the host, through the X11 plugin of the fresh system.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$root.display" >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 200); do [ -s "$root.display" ] && break; sleep 0.05; done
export DISPLAY=:$(cat "$root.display"); rm -f "$root.display"
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
install -d -m 700 "$root/run/user/0"
chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root LANG=C.UTF-8 DISPLAY="$DISPLAY" \
  XDG_RUNTIME_DIR=/run/user/0 XDG_CONFIG_HOME=/root/.config schaubild >"$root/tmp/out.log" 2>&1 &
app=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Eingabe$' | head -1 || true)
check "the installed program shows its main window" "[ -n '$win' ]"
kill -TERM "$app" 2>/dev/null || true
rc=0; wait "$app" || rc=$?; app=
check "the program ends on SIGTERM with status 0" "[ $rc = 0 ]"
check "the program printed no warning" "[ ! -s '$root/tmp/out.log' ] || { cat '$root/tmp/out.log'; false; }"
check "--version runs" "in_root schaubild --version"
exit $fail

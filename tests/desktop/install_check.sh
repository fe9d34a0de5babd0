#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what landed there with the desktop's
# own validators.
#   install_check.sh BUILD_DIR APP_ID
set -euo pipefail
build=${1:?usage: install_check.sh BUILD_DIR APP_ID}
id=${2:?usage: install_check.sh BUILD_DIR APP_ID}
for tool in desktop-file-validate appstreamcli identify; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)"; exit 1; }
done
work=$(mktemp -d)
# cmake --install records what it installed in the build folder; leave that as it was.
manifest=$build/install_manifest.txt
[ -e "$manifest" ] && cp -p "$manifest" "$work/manifest.saved"
cleanup() {
  if [ -e "$work/manifest.saved" ]; then cp -p "$work/manifest.saved" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$work"
}
trap cleanup EXIT

DESTDIR="$work" cmake --install "$build" --prefix /usr/local >"$work/install.log"
root=$work/usr/local

fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi; }
check "the program is bin/schaubild" "[ -x '$root/bin/schaubild' ]"
desktop=$root/share/applications/$id.desktop
metainfo=$root/share/metainfo/$id.metainfo.xml
check "the desktop entry is installed" "[ -f '$desktop' ]"
check "the AppStream data are installed" "[ -f '$metainfo' ]"
check "the scalable icon is installed" "[ -f '$root/share/icons/hicolor/scalable/apps/$id.svg' ]"
for size in 16 22 24 32 48 64 128 256; do
  png=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
  check "the ${size} px icon is ${size}x${size}" "[ \"\$(identify -format %wx%h '$png' 2>/dev/null)\" = ${size}x${size} ]"
done

check "desktop-file-validate accepts the entry" "desktop-file-validate '$desktop'"
check "appstreamcli accepts the metadata" "appstreamcli validate --no-net '$metainfo' >'$work/as.log' || { cat '$work/as.log'; false; }"

# One id for the three, and the entry as a teacher's menu shows it.
key() { sed -n "s/^$1=//p" "$desktop"; }
check "the entry is called Schaubild" "[ \"\$(key Name)\" = Schaubild ]"
check "the entry starts the program" "[ \"\$(key Exec)\" = schaubild ]"
check "the entry names the icon by the id" "[ \"\$(key Icon)\" = '$id' ]"
check "the entry sits in Education and Math" "[ \"\$(key Categories)\" = 'Education;Math;Qt;' ]"
check "the metadata carry the id" "grep -q '<id>$id</id>' '$metainfo'"
check "the metadata launch the entry" "grep -q '<launchable type=\"desktop-id\">$id.desktop</launchable>' '$metainfo'"
check "the metadata describe the program in German" "grep -q 'zeichnet Funktionen' '$metainfo'"
check "the man page is installed" "[ -f '$root/share/man/man1/schaubild.1.gz' ]"
check "the copyright and changelog are installed" \
  "[ -f '$root/share/doc/schaubild/copyright' ] && [ -f '$root/share/doc/schaubild/changelog.gz' ]"

# Undoing the install as the README says removes every file it put in place (the record names
# them without DESTDIR).
check "the install record lists what was installed" \
  "diff <(sort '$manifest') <(cd '$work' && find usr -type f | sed 's|^|/|' | sort)"
sed "s|^|$work|" "$manifest" | xargs -d '\n' rm -f --
check "removing what the record lists leaves no file behind" "[ -z \"\$(find '$work/usr' -type f)\" ]"
exit $fail

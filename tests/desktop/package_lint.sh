#!/usr/bin/env bash
# Builds the Debian package from the build folder (into a temporary folder) and checks it as a
# distribution would: lintian, the licence and changelog files, the man page, the metadata, no
# invented addresses, and a version that sorts after the previous commit's.
#   package_lint.sh BUILD_DIR SOURCE_DIR RELEASE
set -euo pipefail
build=${1:?usage: package_lint.sh BUILD_DIR SOURCE_DIR RELEASE}
source=${2:?usage: package_lint.sh BUILD_DIR SOURCE_DIR RELEASE}
release=${3:?usage: package_lint.sh BUILD_DIR SOURCE_DIR RELEASE}
for tool in cpack dpkg-deb dpkg-shlibdeps lintian appstreamcli man; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh test installs it)"; exit 1; }
done

work=$(mktemp -d)
# cpack's install step records what it installed in the build folder; leave that as it was.
manifest=$build/install_manifest.txt
[ -e "$manifest" ] && cp -p "$manifest" "$work/manifest.saved"
cleanup() {
  if [ -e "$work/manifest.saved" ]; then cp -p "$work/manifest.saved" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; exit 1; }
debs=("$work"/pkg/schaubild_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "no schaubild_<version>_amd64.deb"; exit 1; }
deb=${debs[0]}
dpkg-deb -x "$deb" "$work/root"
dpkg-deb -e "$deb" "$work/control"
version=$(dpkg-deb -f "$deb" Version)
echo "built $(basename "$deb")"

# lintian: errors and warnings. Without a maintainer (SCHAUBILD_MAINTAINER) the package can
# name no address, which Debian asks for in the Maintainer field and the changelog's trailer;
# the README names these two.
maintainer=$(sed -n 's/^SCHAUBILD_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")
allowed='^$'
[ -z "$maintainer" ] && allowed='^[EW]: schaubild: (malformed-contact|syntax-error-in-debian-changelog) '
lintian --fail-on none "$deb" 2>/dev/null | grep -E '^[EW]: ' >"$work/lintian" || true
cat "$work/lintian"
check "lintian finds no other error or warning" "! grep -Ev '$allowed' '$work/lintian' | grep -q ."

doc=$work/root/usr/share/doc/schaubild
check "copyright is in Debian's machine-readable format" \
  "head -1 '$doc/copyright' | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'"
check "copyright names GPL-3 or later" \
  "grep -qx 'License: GPL-3+' '$doc/copyright' && grep -q 'either version 3 of the License, or' '$doc/copyright'"
check "LICENSE holds the GPL version 3" "grep -q 'GNU GENERAL PUBLIC LICENSE' '$source/LICENSE' && grep -q 'Version 3, 29 June 2007' '$source/LICENSE'"
check "the changelog names this version" "zcat '$doc/changelog.gz' | head -1 | grep -qF 'schaubild ($version)'"

man=$work/root/usr/share/man/man1/schaubild.1.gz
check "the man page is installed" "[ -f '$man' ]"
MANWIDTH=80 man --warnings -E UTF-8 -l "$man" >"$work/man.txt" 2>"$work/man.err" || true
check "the man page renders without warnings" "[ ! -s '$work/man.err' ] || { cat '$work/man.err'; false; }"
for word in BEZEICHNUNG OPTIONEN MENÜ DATEIEN XDG_CONFIG_HOME schaubild.ini 'Sekantenverfahren ..'; do
  check "the man page speaks of $word" "grep -qF '$word' '$work/man.txt'"
done

metainfo=$work/root/usr/share/metainfo/de.schaubild.Schaubild.metainfo.xml
check "appstreamcli --pedantic accepts the metadata" \
  "appstreamcli validate --pedantic --no-net '$metainfo' >'$work/as.log' || { cat '$work/as.log'; false; }"
check "the metadata carry the licence" "grep -q '<project_license>GPL-3.0-or-later</project_license>' '$metainfo'"
check "the metadata's release is the project's version" "grep -q '<release version=\"$release\" date=\"[0-9-]*\"/>' '$metainfo'"
check "the package version starts with the project's" "[[ '$version' == '$release' || '$version' == '$release+'* ]]"
check "the package leaves out qt6-qpa-plugins (only a VNC plugin)" "! dpkg-deb -f '$deb' Depends | grep -q qt6-qpa-plugins"
check "the program reports the package version" "[ \"\$('$work/root/usr/bin/schaubild' --version)\" = 'Schaubild $version' ]"

# Nothing invented: no address the project does not own, whatever the packager left unset.
if [ -z "$maintainer" ]; then
  check "no invented address in the package" \
    "! grep -rIlE 'root@localhost|schaubild\\.de/' '$work/root' '$work/control'"
fi
homepage=$(sed -n 's/^SCHAUBILD_HOMEPAGE:STRING=//p' "$build/CMakeCache.txt")
if [ -z "$homepage" ]; then
  check "no Homepage field without a homepage" "[ -z \"\$(dpkg-deb -f '$deb' Homepage)\" ]"
  check "no homepage in the metadata without one" "! grep -q '<url' '$metainfo'"
fi

# A rebuild from the next commit installs over this one: its version sorts after.
if git -C "$source" rev-parse -q --verify HEAD~1 >/dev/null 2>&1; then
  v() { cmake -DSOURCE_DIR="$source" -DRELEASE="$release" -DCOMMIT="$1" -P "$source/data/version.cmake" 2>&1; }
  now=$(v HEAD) before=$(v HEAD~1)
  echo "HEAD: $now, HEAD~1: $before"
  check "the commit's version sorts after its parent's" "dpkg --compare-versions '$now' gt '$before'"
  check "and after the release" "dpkg --compare-versions '$now' gt '$release'"
else
  echo "note: no parent commit here; the order of versions is not checked"
fi
exit $fail

#!/usr/bin/env bash
# A packager's maintainer, homepage and screenshot folder land in the package's control data,
# the AppStream metadata, the copyright and the changelog, and the metadata still validate.
# Configures a second build folder only; nothing is compiled.
#   packager_variables.sh SOURCE_DIR
set -euo pipefail
source=${1:?usage: packager_variables.sh SOURCE_DIR}
command -v appstreamcli >/dev/null || { echo "missing appstreamcli (scripts/install-deps.sh test installs it)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$source" -B "$work/b" -G Ninja -DSCHAUBILD_TESTS=OFF -DSCHAUBILD_BENCH=OFF -DSCHAUBILD_FUZZ=OFF \
  "-DSCHAUBILD_MAINTAINER=Erika Mustermann <erika@example.org>" \
  -DSCHAUBILD_HOMEPAGE=https://example.org/schaubild \
  -DSCHAUBILD_SCREENSHOT_URL=https://example.org/schaubild/docs/ >"$work/cmake.log" 2>&1 \
  || { cat "$work/cmake.log"; exit 1; }
b=$work/b
metainfo=$b/de.schaubild.Schaubild.metainfo.xml

fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; fail=1; fi; }
check "appstreamcli --pedantic accepts the metadata" \
  "appstreamcli validate --pedantic --no-net '$metainfo' >'$work/as.log' || { cat '$work/as.log'; false; }"
check "the metadata name the homepage" "grep -qF '<url type=\"homepage\">https://example.org/schaubild</url>' '$metainfo'"
for shot in graph secant example-list; do
  check "the metadata show $shot.png from the folder" "grep -qF '<image>https://example.org/schaubild/docs/$shot.png</image>' '$metainfo'"
done
check "one default screenshot" "[ \"\$(grep -c '<screenshot type=\"default\">' '$metainfo')\" = 1 ]"
check "the package's maintainer" "grep -qF 'set(CPACK_DEBIAN_PACKAGE_MAINTAINER \"Erika Mustermann <erika@example.org>\")' '$b/CPackConfig.cmake'"
check "the package's homepage" "grep -qF 'set(CPACK_DEBIAN_PACKAGE_HOMEPAGE \"https://example.org/schaubild\")' '$b/CPackConfig.cmake'"
check "the copyright's Source" "grep -qx 'Source: https://example.org/schaubild' '$b/doc/copyright'"
check "the changelog is signed by the maintainer" "grep -q '^ -- Erika Mustermann <erika@example.org>  [A-Z][a-z][a-z], ' '$b/doc/changelog'"
exit $fail

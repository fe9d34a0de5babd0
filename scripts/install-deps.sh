#!/usr/bin/env bash
# Installs the Debian packages that are missing, and only those.
#   install-deps.sh        what building, packaging and running the program need (./run.sh)
#   install-deps.sh test   that and what the tests and benchmarks need (./test.sh)
set -euo pipefail
mode=${1:-run}
case $mode in run|test) ;; *) echo "usage: $0 [run|test]" >&2; exit 2 ;; esac

packages=(
  g++ cmake ninja-build
  qt6-base-dev libqt6opengl6-dev qt6-svg-dev libcups2-dev
  librsvg2-bin dpkg-dev
  fonts-dejavu-core fonts-liberation qt6-translations-l10n
  libboost-dev
)
if [ "$mode" = test ]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev libmuparser-dev pkg-config
    clang libclang-rt-14-dev
    cups-daemon cups-client
    xvfb xauth xdotool xclip x11-utils imagemagick poppler-utils locales openbox
    mount procps strace
    desktop-file-utils appstream lintian man-db
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" != 0 ]; then
  echo "Please install as root: apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q >/dev/null
apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null

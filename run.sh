#!/usr/bin/env bash
# Installs what building and running need, builds the program alone, and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSCHAUBILD_TESTS=OFF -DSCHAUBILD_BENCH=OFF -DSCHAUBILD_FUZZ=OFF >/dev/null
cmake --build build --target schaubild
exec ./build/schaubild "$@"

#!/usr/bin/env bash
# Installs what is missing for the tests too, builds everything, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSCHAUBILD_TESTS=ON -DSCHAUBILD_BENCH=ON -DSCHAUBILD_FUZZ=ON >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure "$@"

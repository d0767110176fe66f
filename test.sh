#!/usr/bin/env bash
# Builds Orchard ER and runs every test suite. Installs what is missing first. Prints a summary;
# on failure, the output of the failed tests (the whole log stays in build/release/Testing/).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup
./scripts/build release
cd build/release
mkdir -p Testing
log=Testing/ctest.log
if ctest --output-on-failure -j "$(nproc)" --timeout 600 "$@" >"$log" 2>&1; then
  grep -E '^[0-9]+% tests passed|^Total Test time' "$log"
else
  grep -vE '^ *Start +[0-9]+:|Passed +[0-9.]+ sec$' "$log"
  exit 1
fi
# The browser build's end-to-end test, when that build is present (scripts/build-web makes it).
cd ../..
if [ -f build/web/index.html ]; then ./scripts/test-web; fi

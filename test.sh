#!/usr/bin/env bash
# Builds Orchard ER and runs every test suite. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup
./scripts/build release
cd build/release
ctest --output-on-failure -j "$(nproc)" --timeout 600 "$@"

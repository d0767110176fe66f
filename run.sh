#!/usr/bin/env bash
# Starts Orchard ER. Installs what is missing, builds, then runs the game with the given flags.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup
./scripts/build --progress release
bin=build/release/orchard-er

wants_device=1
for a in "$@"; do
  case "$a" in --headless|--offscreen|--help|-h) wants_device=0 ;; esac
done
if [ "$wants_device" = 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  shot=${TMPDIR:-/tmp}/orchard-er-frame.png
  echo "No display found: rendering a frame of the game offscreen instead." >&2
  "$bin" --offscreen --frames 90 --fixed-dt 0.0166667 --screenshot "$shot" "$@"
  echo "$shot"
  exit 0
fi
exec "$bin" "$@"

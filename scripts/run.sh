#!/usr/bin/env bash
# Builds and starts the program. Without a display it starts under Xvfb.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
build="${RILLO3_BUILD_DIR:-$root/build}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a "$build/app/rillo3" "$@"
fi
exec "$build/app/rillo3" "$@"

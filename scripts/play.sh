#!/usr/bin/env bash
# Builds the game and starts it (under a virtual display when there is no screen).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/play" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUIMPA_BUILD_TESTS=OFF -DQUIMPA_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build/play" --target quimpa
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting the game under Xvfb."
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$root/build/play/src/quimpa" "$@"
fi
exec "$root/build/play/src/quimpa" "$@"

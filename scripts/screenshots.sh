#!/usr/bin/env bash
# Writes a picture of every screen into a folder: one walk through the game in a real window,
# on a virtual display (Xvfb with Mesa's software OpenGL) when there is none.
set -euo pipefail
build=${1:-build}
out=${2:-docs/screens}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tests/cinecube_screen_tour" "$out"
fi
exec "$build/tests/cinecube_screen_tour" "$out"

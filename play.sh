#!/usr/bin/env bash
# Builds and plays CineCube on a fresh Debian 12: installs what is missing (make included), then
# builds and opens the game. Arguments go to the game (for example --window 720x1280).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
make build
exec ./build/cinecube "$@"

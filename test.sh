#!/usr/bin/env bash
# Builds and runs every CineCube test on a fresh Debian 12: installs what is missing (make
# included), then builds and runs the tests.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
exec make test

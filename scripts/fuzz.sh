#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz with clang (installing it when missing) and runs
# each for a while from its committed seeds. New inputs are kept in the build folder; a crash
# leaves its input there too, to become a regression test.
#   scripts/fuzz.sh [build folder] [seconds per harness] [jobs]
set -euo pipefail
build=${1:-build-fuzz}
seconds=${2:-60}
jobs=${3:-$(nproc)}
root=$(cd "$(dirname "$0")/.." && pwd)

missing=()
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCINECUBE_FUZZ=ON -DCINECUBE_SANITIZE=ON -DCINECUBE_BUILD_TESTS=OFF -DCINECUBE_BUILD_BENCH=OFF
cmake --build "$build" -j "$jobs" --target fuzzers

export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
for harness in PreferenceFileFuzz ServicesFileFuzz SceneFileFuzz; do
  corpus="$build/corpus/$harness"
  artifacts="$build/artifacts/$harness/"
  mkdir -p "$corpus" "$artifacts"
  echo "fuzz: $harness for ${seconds}s"
  "$build/tests/fuzz/$harness" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" "$root/tests/fuzz/corpus/$harness"
done

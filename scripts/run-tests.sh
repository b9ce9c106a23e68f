#!/usr/bin/env bash
# Runs every test of a build folder. The screenshot tests need an X display: when there is
# none, a virtual one (Xvfb with Mesa's software OpenGL) is started for the run.
set -euo pipefail
build=${1:-build}
# With the OpenGL driver loaded, the leak checker misreads the dynamic thread-local storage
# at exit and its tracer crashes; without that tracking the rest of the check stands.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:intercept_tls_get_addr=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(pwd)/scripts/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

# Should the leak checker's own tracer still crash at exit after every check of a test has
# passed (a fault of the tool, never a leak report), that test runs once more; any other
# failure stands.
only_tracer_crashes() {
  local failed="$build/Testing/Temporary/LastTestsFailed.log"
  local log="$build/Testing/Temporary/LastTest.log"
  [ -s "$failed" ] && [ -f "$log" ] || return 1
  local name output
  while IFS= read -r line; do
    name=${line#*:}
    output=$(awk -v start="\"$name\" start time:" -v end="\"$name\" end time:" \
      'index($0, start) == 1 {on = 1} on {print} index($0, end) == 1 {on = 0}' "$log")
    grep -q "LeakSanitizer has encountered a fatal error" <<<"$output" || return 1
    grep -q "^\[  PASSED  \]" <<<"$output" || return 1
    ! grep -q "^\[  FAILED  \]" <<<"$output" || return 1
  done <"$failed"
}

if ctest --test-dir "$build" --output-on-failure -j "$(nproc)"; then
  exit 0
fi
if only_tracer_crashes; then
  echo "run-tests: the leak checker crashed after passing tests; running those once more:"
  sed 's/^/  /' "$build/Testing/Temporary/LastTestsFailed.log"
  exec ctest --test-dir "$build" --output-on-failure --rerun-failed
fi
exit 1

#!/usr/bin/env bash
# The one test command: installs what is missing, builds, runs the suite, then builds and runs the
# same suite again under AddressSanitizer and UndefinedBehaviorSanitizer, and runs each fuzz target
# briefly (ZORTF_FUZZ_SECONDS, 30 by default).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)

run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORTF_WERROR=ON "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

echo "== build and test"
run_suite build

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build-asan -DZORTF_SANITIZE=ON

# Each libFuzzer target runs for a short time, so that a regression the fuzzers reach shows here.
fuzz_seconds=${ZORTF_FUZZ_SECONDS:-30}
if command -v clang++ >/dev/null 2>&1 &&
   echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
     clang++ -x c++ -fsanitize=fuzzer - -o /dev/null >/dev/null 2>&1; then
  echo "== fuzz each target for ${fuzz_seconds} seconds"
  ZORTF_FUZZ_JOBS=$jobs scripts/fuzz.sh "$fuzz_seconds"
else
  echo "== fuzzing skipped: clang with libFuzzer is not installed"
fi

echo "== all tests passed"

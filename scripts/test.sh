#!/usr/bin/env bash
# The one test command: installs what is missing, builds everything once with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings as errors) and runs the whole suite under them, makes the
# Debian package of that build and checks the zortf it holds, then builds the fuzz targets with
# clang, runs each briefly (ZORTF_FUZZ_SECONDS, 15 by default) and checks that the fuzz script
# works in a clone without ../shared.
set -euo pipefail
cd "$(dirname "$0")/.."
trap 'echo "test.sh: failed at line $LINENO: $BASH_COMMAND" >&2' ERR

start=$SECONDS
step() { printf '== %s (at %d min %02d s)\n' "$*" $(((SECONDS - start) / 60)) $(((SECONDS - start) % 60)); }

scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
# Repeated runs on one machine compile only what changed.
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
if [[ ! -d ../shared ]]; then
  echo "test.sh: no ../shared beside the project: the tests that read its corpus, pictures and Northwind" \
    "files are skipped (ctest lists them as not run)"
fi

step "build with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORTF_WERROR=ON -DZORTF_SANITIZE=ON \
  "${launcher[@]}" >/dev/null
cmake --build build-asan -j "$jobs"

step "run the suite under them"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The package is made from the sanitized build, so its zortf needs the sanitizers' runtimes (its
# dependencies say so); it runs here in the same environment as the suite.
step "build the Debian package and render the invoice with the zortf it holds"
rm -f build-asan/zortf_*.deb
cmake --build build-asan --target package >/dev/null
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  scripts/checks/deb-package.sh build-asan

# Each libFuzzer target runs for a short time, so that a regression the fuzzers reach shows here.
fuzz_seconds=${ZORTF_FUZZ_SECONDS:-15}
if command -v clang++ >/dev/null 2>&1 &&
   echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
     clang++ -x c++ -fsanitize=fuzzer - -o /dev/null >/dev/null 2>&1; then
  step "fuzz each target for ${fuzz_seconds} seconds"
  ZORTF_FUZZ_JOBS=$jobs ZORTF_FUZZ_PARALLEL=$jobs scripts/fuzz.sh "$fuzz_seconds"
  step "check the fuzz script in a clone without ../shared"
  scripts/checks/fuzz-without-shared.sh "$PWD/build-fuzz"
else
  echo "test.sh: fuzzing skipped: clang with libFuzzer is not installed"
fi

step "all tests passed"

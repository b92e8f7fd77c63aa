#!/usr/bin/env bash
# The threaded runs under ThreadSanitizer, beside scripts/test.sh (a whole build of its own, too
# long to join that script's time): builds the engine, zortf and the test suites with
# -fsanitize=thread into build-tsan, runs the tests that use threads (components in several
# threads, the output race, the thread locale, the command's batch and pipe tests), then a
# `zortf batch -j 2` over the invoice example. Any report from the sanitizer fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
trap 'echo "thread-check.sh: failed at line $LINENO: $BASH_COMMAND" >&2' ERR

scripts/setup.sh
jobs=${ZORTF_JOBS:-$(nproc 2>/dev/null || echo 2)}
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORTF_WERROR=ON \
  "-DCMAKE_CXX_FLAGS=-fsanitize=thread -fno-omit-frame-pointer" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread" \
  "${launcher[@]}" >/dev/null
cmake --build build-tsan -j "$jobs" --target zortf zortf_report_tests zortf_platform_tests zortf_cli_tests

export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
build-tsan/tests/zortf_report_tests --gtest_filter='Threads.*:OutputRace.*'
build-tsan/tests/zortf_platform_tests --gtest_filter='*Thread*:*NewFile*'
build-tsan/tests/zortf_cli_tests --gtest_filter='Batch*.*:Cli.OutputIntoPipesDevicesAndLinks'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sqlite3 "$work/northwind.sqlite" < examples/northwind_sample.sql
mkdir "$work/out"
build-tsan/zortf batch examples/NW_Invoice_2.rtf --db "$work/northwind.sqlite" \
  --each "SELECT OrderID FROM Orders ORDER BY OrderID" -o "$work/out/Invoice_{OrderID}.rtf" -j 2 \
  --query Qr=@examples/Qr.sql --query Qr2=@examples/Qr2.sql --lang 1033
echo "thread-check.sh: no report from ThreadSanitizer"

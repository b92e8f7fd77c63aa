#!/usr/bin/env bash
# Builds the project and renders the example template; where LibreOffice is installed, it also
# reads the result back as plain text to show that the document opens.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target zortf_minimal_demo

mkdir -p out
build/zortf_minimal_demo examples/hello.rtf out/hello.rtf

if command -v soffice >/dev/null 2>&1; then
  soffice --headless --convert-to txt:Text --outdir out out/hello.rtf >/dev/null 2>&1
  echo "--- out/hello.rtf as LibreOffice reads it:"
  cat out/hello.txt
fi

#!/usr/bin/env bash
# The invoice example: installs what is missing, builds zortf, creates the sample Northwind database
# from examples/northwind_sample.sql and renders the invoice of order 10248 into
# out/ZO_RTF_NW_Invoice_2_10248.doc.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target zortf

mkdir -p out
database=out/northwind_sample.sqlite
rm -f "$database" "$database.new"
sqlite3 "$database.new" < examples/northwind_sample.sql
mv "$database.new" "$database"

invoice=out/ZO_RTF_NW_Invoice_2_10248.doc
build/zortf render examples/NW_Invoice_2.rtf -o "$invoice" \
  --db "$database" --query Qr=@examples/Qr.sql --query Qr2=@examples/Qr2.sql \
  --param OrderID=10248 --lang 1033

echo "The invoice of order 10248 is $(pwd)/$invoice"

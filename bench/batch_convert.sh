#!/bin/sh
# Documents per second of `zortf batch` into a converted format: the invoice example over the
# orders of a Northwind database, written through LibreOffice.
#
#   bench/batch_convert.sh DATABASE [ORDERS [JOBS [EXT [ZORTF]]]]
#
# ORDERS is how many orders (the first by number; 0 for all, the default), JOBS the -j of the batch
# (1), EXT the output's extension (pdf), ZORTF the program (build/zortf). Prints one line:
# documents, seconds and documents per second. Run it in the top folder of the project.
set -eu
db=$1
orders=${2:-0}
jobs=${3:-1}
ext=${4:-pdf}
zortf=${5:-build/zortf}
limit=
[ "$orders" -gt 0 ] && limit="LIMIT $orders"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
start=$(date +%s.%N)
"$zortf" batch examples/NW_Invoice_2.rtf --db "$db" \
  --each "SELECT OrderID FROM Orders ORDER BY OrderID $limit" \
  -o "$out/Invoice_{OrderID}.$ext" \
  --query Qr=@examples/Qr.sql --query Qr2=@examples/Qr2.sql --lang 1033 -j "$jobs" >/dev/null
end=$(date +%s.%N)
made=$(ls "$out" | wc -l)
echo "$made $ext documents, -j $jobs: $(echo "$end - $start" | bc) s, $(echo "scale=2; $made / ($end - $start)" | bc) documents/s"

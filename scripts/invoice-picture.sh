#!/usr/bin/env bash
# Renders the invoice of order 10248 as scripts/demo.sh does, then lays it out with LibreOffice and
# writes its first page as docs/invoice.png (80 dpi), the picture the README shows.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/demo.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp out/ZO_RTF_NW_Invoice_2_10248.doc "$work/invoice.doc"
soffice --headless "-env:UserInstallation=file://$work/profile" --convert-to pdf --outdir "$work" \
  "$work/invoice.doc" >/dev/null
pdftoppm -png -r 80 -singlefile "$work/invoice.pdf" docs/invoice
echo "The picture is $(pwd)/docs/invoice.png"

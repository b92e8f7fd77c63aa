#!/usr/bin/env bash
# Remakes the golden cases that LibreOffice Writer writes: in every tests/golden/<case>/ that holds
# a source.html or source.fodt, Writer saves it as template.rtf; a fragment.fodt becomes the
# fragment of fragments.json (the field R of its one record). Then run the golden tests with
# ZORTF_ACCEPT=1, review every difference, and write each case's expected.txt from LibreOffice's
# reading of expected.rtf (soffice --headless --convert-to txt:Text expected.rtf).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
profile="-env:UserInstallation=file://$work/profile"
for dir in "$root"/tests/golden/*/; do
  for src in "$dir"source.html "$dir"source.fodt; do
    [ -f "$src" ] || continue
    soffice "$profile" --headless --convert-to 'rtf:Rich Text Format' --outdir "$work" "$src" >/dev/null
    mv "$work/source.rtf" "$dir/template.rtf"
  done
  if [ -f "$dir/fragment.fodt" ]; then
    soffice "$profile" --headless --convert-to 'rtf:Rich Text Format' --outdir "$work" "$dir/fragment.fodt" >/dev/null
    python3 -c 'import json,sys; print(json.dumps([{"R": open(sys.argv[1], encoding="latin-1").read()}]))' \
      "$work/fragment.rtf" > "$dir/fragments.json"
  fi
done

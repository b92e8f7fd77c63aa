#!/usr/bin/env bash
# Checks the Debian package a build made (cpack, or its target package): unpacks it into a
# temporary folder, checks that it holds the command, the headers, the CMake package and zortf.pc,
# and renders the invoice of order 10248 with the packaged zortf as docs/cli.md does; the document
# must equal, byte for byte, the one the build's own zortf makes. The packaged zortf runs with the
# machine's shared libraries, in this environment (a sanitized build's package needs the
# sanitizers' runtimes, which its dependencies name).
#   scripts/checks/deb-package.sh BUILD
set -euo pipefail
cd "$(dirname "$0")/../.."

build=$(realpath "${1:?usage: $0 BUILD}")
shopt -s nullglob
packages=("$build"/zortf_*.deb)
if [[ ${#packages[@]} -ne 1 ]]; then
  echo "deb-package: expected one zortf_*.deb in $build, found ${#packages[@]} (build it with cpack there)" >&2
  exit 1
fi
package=${packages[0]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

dpkg-deb -x "$package" "$work/root"
# What the package must hold, by the end of its path (the libraries' folder depends on the prefix).
for wanted in bin/zortf include/zortf/report/zortf.h include/zortf/data/sqlite_query.h \
              cmake/zortf/zortfConfig.cmake pkgconfig/zortf.pc libzortf_engine.a libzortf_data.a; do
  if [[ -z $(find "$work/root/usr" -path "*/$wanted") ]]; then
    echo "deb-package: $package holds no usr/.../$wanted" >&2
    exit 1
  fi
done

sqlite3 "$work/northwind_sample.sqlite" <examples/northwind_sample.sql
render() {
  if ! "$1" render examples/NW_Invoice_2.rtf -o "$2" \
      --db "$work/northwind_sample.sqlite" \
      --query Qr=@examples/Qr.sql --query Qr2=@examples/Qr2.sql --param OrderID=10248; then
    echo "deb-package: $1 failed to render the invoice" >&2
    exit 1
  fi
}
render "$build/zortf" "$work/built.rtf"
render "$work/root/usr/bin/zortf" "$work/packaged.rtf"
if ! cmp "$work/built.rtf" "$work/packaged.rtf"; then
  echo "deb-package: the packaged zortf renders the invoice differently from $build/zortf" >&2
  exit 1
fi
echo "deb-package: $(basename "$package") (Depends: $(dpkg-deb -f "$package" Depends)) renders the invoice" \
  "as the build does, $(stat -c %s "$work/built.rtf") bytes"

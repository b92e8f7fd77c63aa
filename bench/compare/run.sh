#!/usr/bin/env bash
# zortf beside three DOCX template engines for Node (docxtemplater with pizzip, docx-templates,
# easy-template-x; docxtemplater both with its expression parser and with a minimal parser hook)
# on the same invoice: each engine runs as a whole process (start-up, loading the
# JSON data, rendering, writing the file) a few times per number of lines, and a table per number
# of lines gives the median time, the peak memory and both as ratios to zortf, with the floor of
# copying a file of zortf's output size. See README.md beside this script.
set -euo pipefail

usage() {
  cat <<'EOF'
usage: bench/compare/run.sh [options]
  --sizes LIST     numbers of lines, comma-separated (default 100,10000,100000,1000000)
  --runs N         runs of each engine per number of lines; the median counts (default 3)
  --budget S       no more runs of an engine once its runs at one size took S seconds (default 300)
  --timeout S      time limit of one run in seconds (default 600)
  --no-batch       leave out zortf batch over the Northwind database (-j 1 and -j 2)
  --engines LIST   among zortf, zortf-stream, docxtemplater, docxtemplater-plain, docx-templates,
                   easy-template-x (default all)
  --zortf PATH     the zortf program to measure (default: a Release build in build-compare/)
  --work DIR       where inputs and outputs go (default bench/compare/out)
  --keep           keep the data files of each size
EOF
}

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
zortf=""
work="$here/out"
measure_args=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --sizes | --runs | --timeout | --engines | --budget)
      [[ $# -ge 2 ]] || { usage >&2; exit 2; }
      measure_args+=("$1" "$2"); shift 2 ;;
    --keep | --no-batch) measure_args+=("$1"); shift ;;
    --zortf) [[ $# -ge 2 ]] || { usage >&2; exit 2; }; zortf=$2; shift 2 ;;
    --work) [[ $# -ge 2 ]] || { usage >&2; exit 2; }; work=$2; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "run.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
  esac
done

for tool in node npm python3 /usr/bin/time timeout; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is needed (apt-get install nodejs npm python3 time)" >&2; exit 2; }
done

if [[ -z "$zortf" ]]; then
  "$root/scripts/setup.sh"
  cmake -S "$root" -B "$root/build-compare" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORTF_TESTS=OFF \
    -DZORTF_BENCHMARKS=OFF >/dev/null
  cmake --build "$root/build-compare" --target zortf
  zortf="$root/build-compare/zortf"
fi
[[ -x "$zortf" ]] || { echo "run.sh: $zortf is not a program" >&2; exit 2; }
zortf=$(cd "$(dirname "$zortf")" && pwd)/$(basename "$zortf")

# The engines at the versions package-lock.json pins, into bench/compare/node_modules.
if ! (cd "$here" && npm ls --depth=0 >/dev/null 2>&1); then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi

mkdir -p "$work"
echo "zortf $("$zortf" --version | head -n 1) at $zortf; node $(node --version)"
(cd "$here" && npm ls --depth=0 2>/dev/null | tail -n +2)
echo "$(nproc) cores, $(. /etc/os-release && echo "$PRETTY_NAME"), $(date -u +%Y-%m-%d)"
python3 "$here/measure.py" --zortf "$zortf" --work "$work" "${measure_args[@]}"

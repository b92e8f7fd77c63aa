#!/usr/bin/env bash
# Runs each libFuzzer target for a bounded time, one after the other, at low priority.
#   scripts/fuzz.sh [SECONDS] [TARGET...]    (default: 60 seconds each, every target)
# Builds the targets with clang in build-fuzz (ZORTF_FUZZ_BUILD to change) when needed. The growing
# corpus of each target stays in out/fuzz/corpus/<target>; its seeds come from fuzz/seeds/, the
# golden cases and, when present, ../shared/corpus and ../shared/pictures. A crash leaves its input
# in out/fuzz/artifacts/ and makes the script fail; each run's last coverage line is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
trap 'echo "fuzz.sh: failed at line $LINENO: $BASH_COMMAND" >&2' ERR

seconds=${1:-60}
shift || true
build=${ZORTF_FUZZ_BUILD:-build-fuzz}
jobs=${ZORTF_FUZZ_JOBS:-2}
work=out/fuzz
shared=../shared

mkdir -p "$work/logs"
# The build's own output is shown only when it fails.
quietly() {
  local log=$work/logs/build.log
  if ! "$@" >"$log" 2>&1; then
    tail -40 "$log" >&2
    echo "fuzz.sh: $* failed" >&2
    return 1
  fi
}
if [[ ! -f "$build/build.ninja" ]]; then
  CXX=clang++ quietly cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORTF_FUZZ=ON \
    -DZORTF_BENCHMARKS=OFF -DZORTF_TESTS=OFF
fi
quietly cmake --build "$build" -j "$jobs" --target fuzzers

if [[ ! -d $shared/corpus || ! -d $shared/pictures ]]; then
  echo "fuzz: no $shared/corpus or $shared/pictures beside the project: seeding from the project's own files only"
fi

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for src in fuzz/*_fuzzer.cpp; do targets+=("$(basename "$src" _fuzzer.cpp)"); done
fi

# Copies the small RTF documents of the shared corpus, when there is one, into dir.
shared_rtf() {
  if [[ -d $shared/corpus ]]; then
    find "$shared/corpus" -name '*.rtf' -size -64k -exec cp {} "$1"/ \;
  fi
}

# Copies the seeds of one target into dir.
seed() {
  local target=$1 dir=$2
  mkdir -p "$dir"
  cp fuzz/seeds/"$target"/* "$dir"/ 2>/dev/null || true
  case $target in
    document | check)
      for t in tests/golden/*/template.rtf; do cp "$t" "$dir/golden-$(basename "$(dirname "$t")").rtf"; done
      shared_rtf "$dir"
      ;;
    fragment)
      shared_rtf "$dir"
      ;;
    picture)
      find tests/golden -name '*.bmp' -exec cp {} "$dir"/ \;
      if [[ -d $shared/pictures ]]; then
        find "$shared/pictures" -type f -size -32k ! -name '*.md' -exec cp {} "$dir"/ \;
      fi
      if command -v convert >/dev/null 2>&1; then
        for ext in gif tif png jpg ico; do
          convert tests/golden/picture_file/logo.bmp -resize 16x16 "$dir/logo.$ext" 2>/dev/null || true
        done
      fi
      ;;
    csv) find tests/golden -name '*.csv' -exec cp {} "$dir"/ \; ;;
    json) find tests/golden -name '*.json' -exec cp {} "$dir"/ \; ;;
  esac
}

# Runs one target; its summary goes to $work/logs/<target>.summary, and its status says whether
# it found something.
fuzz_one() {
  local target=$1
  local exe="$build/fuzz/${target}_fuzzer" corpus="$work/corpus/$target" seeds="$work/seeds/$target"
  local log="$work/logs/$target.log" summary="$work/logs/$target.summary"
  mkdir -p "$corpus" "$work/artifacts"
  rm -rf "$seeds"
  seed "$target" "$seeds"
  local dict=()
  if [[ -f fuzz/$target.dict ]]; then dict=(-dict="fuzz/$target.dict"); fi
  if ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     nice -n 10 "$exe" "${dict[@]}" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 -max_len=65536 \
       -print_final_stats=1 -artifact_prefix="$work/artifacts/$target-" "$corpus" "$seeds" >"$log" 2>&1; then
    { echo "== $target: ${seconds}s"
      grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE)' "$log" | tail -1 || true
      grep -E 'stat::number_of_executed_units' "$log" || true; } >"$summary"
  else
    { echo "== $target: ${seconds}s"
      echo "$target: FAILED, see $log"
      grep -E 'ERROR|SUMMARY|deadly signal|Test unit written' "$log" | head -5 || true; } >"$summary"
    return 1
  fi
}

# ZORTF_FUZZ_PARALLEL targets run side by side (one by default).
parallel=${ZORTF_FUZZ_PARALLEL:-1}
declare -A running=()
failed=()
# Reports the target of job pid, which ended with status.
collect() {
  local pid=$1 status=$2 target=${running[$1]}
  if [[ $status -ne 0 ]]; then failed+=("$target"); fi
  cat "$work/logs/$target.summary" 2>/dev/null || echo "$target: FAILED before it ran"
  unset "running[$pid]"
}
for target in "${targets[@]}"; do
  while [[ ${#running[@]} -ge $parallel ]]; do
    status=0
    wait -n -p done_pid "${!running[@]}" || status=$?
    collect "$done_pid" "$status"
  done
  fuzz_one "$target" &
  running[$!]=$target
done
for pid in "${!running[@]}"; do
  status=0
  wait "$pid" || status=$?
  collect "$pid" "$status"
done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz: findings in ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: no findings"

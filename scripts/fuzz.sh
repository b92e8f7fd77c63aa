#!/usr/bin/env bash
# Runs each libFuzzer target for a bounded time, one after the other, at low priority.
#   scripts/fuzz.sh [SECONDS] [TARGET...]    (default: 60 seconds each, every target)
# Builds the targets with clang in build-fuzz (ZORTF_FUZZ_BUILD to change) when needed. The growing
# corpus of each target stays in out/fuzz/corpus/<target>; its seeds come from fuzz/seeds/, the
# golden cases and, when present, ../shared/corpus and ../shared/pictures. A crash leaves its input
# in out/fuzz/artifacts/ and makes the script fail; each run's last coverage line is printed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
build=${ZORTF_FUZZ_BUILD:-build-fuzz}
jobs=${ZORTF_FUZZ_JOBS:-2}
work=out/fuzz
shared=../shared

if [[ ! -f "$build/build.ninja" ]]; then
  CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORTF_FUZZ=ON \
    -DZORTF_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$build" -j "$jobs" --target fuzzers >/dev/null

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for src in fuzz/*_fuzzer.cpp; do targets+=("$(basename "$src" _fuzzer.cpp)"); done
fi

# Copies the seeds of one target into dir.
seed() {
  local target=$1 dir=$2
  mkdir -p "$dir"
  cp fuzz/seeds/"$target"/* "$dir"/ 2>/dev/null || true
  case $target in
    document | check)
      for t in tests/golden/*/template.rtf; do cp "$t" "$dir/golden-$(basename "$(dirname "$t")").rtf"; done
      [[ -d $shared/corpus ]] && find "$shared/corpus" -name '*.rtf' -size -64k -exec cp {} "$dir"/ \;
      ;;
    fragment)
      [[ -d $shared/corpus ]] && find "$shared/corpus" -name '*.rtf' -size -64k -exec cp {} "$dir"/ \;
      ;;
    picture)
      find tests/golden -name '*.bmp' -exec cp {} "$dir"/ \;
      [[ -d $shared/pictures ]] && find "$shared/pictures" -type f -size -32k ! -name '*.md' -exec cp {} "$dir"/ \;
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

failed=()
for target in "${targets[@]}"; do
  exe="$build/fuzz/${target}_fuzzer"
  corpus="$work/corpus/$target"
  seeds="$work/seeds/$target"
  mkdir -p "$corpus" "$work/artifacts" "$work/logs"
  rm -rf "$seeds"
  seed "$target" "$seeds"
  dict=()
  [[ -f fuzz/$target.dict ]] && dict=(-dict="fuzz/$target.dict")
  log="$work/logs/$target.log"
  echo "== $target: ${seconds}s"
  if ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     nice -n 10 "$exe" "${dict[@]}" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 -max_len=65536 \
       -print_final_stats=1 -artifact_prefix="$work/artifacts/$target-" "$corpus" "$seeds" >"$log" 2>&1; then
    grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE)' "$log" | tail -1 || true
    grep -E 'stat::number_of_executed_units' "$log" || true
  else
    echo "$target: FAILED, see $log"
    grep -E 'ERROR|SUMMARY|deadly signal|Test unit written' "$log" | head -5 || true
    failed+=("$target")
  fi
done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz: findings in ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: no findings"

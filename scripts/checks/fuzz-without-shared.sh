#!/usr/bin/env bash
# Checks that scripts/fuzz.sh works in a clone that has no ../shared beside it: copies the
# project's files (tracked and new, not ignored) into a fresh folder and runs one target briefly
# there, with the fuzz build given (an absolute path; it is built when missing).
#   scripts/checks/fuzz-without-shared.sh FUZZ_BUILD [TARGET]
set -euo pipefail
cd "$(dirname "$0")/../.."

build=$(realpath -m "${1:?usage: $0 FUZZ_BUILD [TARGET]}")
target=${2:-document}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/clone"
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do
  [[ -e $f ]] && printf '%s\0' "$f"
done | xargs -0 cp --parents -t "$work/clone"
[[ ! -e $work/shared ]]

if ! out=$(ZORTF_FUZZ_BUILD=$build "$work/clone/scripts/fuzz.sh" 1 "$target" 2>&1); then
  echo "$out"
  echo "fuzz-without-shared: scripts/fuzz.sh failed in a clone without ../shared" >&2
  exit 1
fi
if ! grep -q "^fuzz: no ../shared/corpus or ../shared/pictures beside the project" <<<"$out" ||
   ! grep -q "^fuzz: no findings" <<<"$out"; then
  echo "$out"
  echo "fuzz-without-shared: fuzz.sh did not say what it skipped, or found something" >&2
  exit 1
fi
echo "fuzz-without-shared: fuzz.sh runs without ../shared and says what it skipped"

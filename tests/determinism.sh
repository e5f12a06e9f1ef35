#!/usr/bin/env bash
# A seeded, scripted run is a pure function of seed and script: two runs print the same state.
set -euo pipefail
game="$1"
script='stick 0.4 1; run 6; stick -0.5 0.8; run 4; print player; print objects Enemy; print time; quit'
a=$(mktemp -d); b=$(mktemp -d)
trap 'rm -rf "$a" "$b"' EXIT
"$game" --headless --log-level off --seed 7 --data-dir "$a" --level 1:4 --exec "$script" > "$a/out.jsonl"
"$game" --headless --log-level off --seed 7 --data-dir "$b" --level 1:4 --exec "$script" > "$b/out.jsonl"
if ! cmp -s "$a/out.jsonl" "$b/out.jsonl"; then
  echo "two runs with the same seed and script differ:"
  diff "$a/out.jsonl" "$b/out.jsonl" | head -20
  exit 1
fi
[ "$(wc -l < "$a/out.jsonl")" -eq 3 ] || { echo "expected three printed lines"; cat "$a/out.jsonl"; exit 1; }

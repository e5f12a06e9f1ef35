#!/usr/bin/env bash
# A seeded, scripted run is a pure function of seed and script: two runs with one seed print the
# same state and state hash, the second with frame work on worker threads; another seed gives
# another hash.
set -euo pipefail
game="$1"
script='stick 0.4 1; run 6; stick -0.5 0.8; run 4; print player; print objects Enemy; print time; print hash parts; quit'
a=$(mktemp -d); b=$(mktemp -d); c=$(mktemp -d)
trap 'rm -rf "$a" "$b" "$c"' EXIT
config="$a/no-app-open.json"  # app-open ads would pause the run at 8 s
echo '{"ads": {"appOpen": false}}' > "$config"
play() { "$game" --headless --log-level off --seed "$1" --config "$config" --data-dir "$2" --level 1:4 --exec "$script" > "$2/out.jsonl"; }
play 7 "$a"; CROC_WORKERS=3 play 7 "$b"; play 8 "$c"
if ! cmp -s "$a/out.jsonl" "$b/out.jsonl"; then
  echo "two runs with the same seed and script differ (the second on three worker threads):"
  diff "$a/out.jsonl" "$b/out.jsonl" | head -20
  exit 1
fi
[ "$(wc -l < "$a/out.jsonl")" -eq 4 ] || { echo "expected four printed lines"; cat "$a/out.jsonl"; exit 1; }
hash_of() { tail -1 "$1" | sed -n 's/^{"hash":"\([0-9a-f]\{16\}\)".*/\1/p'; }
ha=$(hash_of "$a/out.jsonl"); hc=$(hash_of "$c/out.jsonl")
[ -n "$ha" ] || { echo "no hash printed:"; tail -1 "$a/out.jsonl"; exit 1; }
if [ "$ha" = "$hc" ]; then
  echo "seeds 7 and 8 give the same state hash $ha"
  exit 1
fi

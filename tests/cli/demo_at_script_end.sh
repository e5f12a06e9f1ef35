#!/usr/bin/env bash
# A script whose last command is `demo` (`--exec "demo 24"`, as a user types it) plays the demo
# to its end headless: the level lines, the summary, exit code 0 — not an empty run.
set -uo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo '{"ads": {"appOpen": false}}' > "$work/config.json"
timeout 240 "$game" --headless --data-dir "$work/data" --log-level warning --config "$work/config.json" \
  --exec "run 3; click Play; demo 1" > "$work/out" 2> "$work/err"
code=$?
[ "$code" -eq 0 ] || { echo "FAIL: exit code $code: $(head -c 500 "$work/err")"; exit 1; }
grep -q '^{.*"demo":1,.*"level":0,.*"result":"complete"' "$work/out" || { echo "FAIL: no level line: $(cat "$work/out")"; exit 1; }
grep -q '^{.*"summary":true' "$work/out" || { echo "FAIL: no summary line: $(cat "$work/out")"; exit 1; }
echo "ok"

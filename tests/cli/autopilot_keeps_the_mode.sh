#!/usr/bin/env bash
# `autopilot on` in a massacre level, whose complete screen has no Next, goes home and through
# the menus to the next massacre level — not to a career level.
set -uo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo '{"ads": {"appOpen": false}}' > "$work/config.json"
timeout 280 "$game" --headless --data-dir "$work/data" --log-level warning --config "$work/config.json" --level 2:0 \
  --exec "set profile.isTutorialFinished true; set profile.tutorialLevel 2; autopilot on; run 90; print level" \
  > "$work/out" 2> "$work/err"
code=$?
[ "$code" -eq 0 ] || { echo "FAIL: exit code $code: $(head -c 500 "$work/err")"; exit 1; }
grep -q '"episode":2,.*"gameMode":"MASSACRE"' "$work/out" || { echo "FAIL: left the massacre: $(cat "$work/out")"; exit 1; }
grep -q '"level":0,' "$work/out" && { echo "FAIL: still on its first level: $(cat "$work/out")"; exit 1; }
echo "ok"

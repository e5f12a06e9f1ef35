#!/usr/bin/env bash
# A career level played in a real window with keys sent by xdotool and recorded there replays
# headless with every checkpoint equal and the same final state hash. Runs under xvfb-run.
set -euo pipefail
game="$1"
command -v xdotool > /dev/null || { echo "xdotool is missing (scripts/install-deps.sh installs it)"; exit 1; }
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2> /dev/null; rm -rf "$work"' EXIT
cd "$work"

# The console starts the level and closes the briefing; then the keyboard plays.
"$game" --log-level warning --window 640x360 --data-dir "$work/data" --level 1:4 --seed 4 --record rec.jsonl \
  --exec "run 5; click btn_StartMission; print time" > recorded.out 2> recorded.err &
pid=$!
window=$(timeout 120 xdotool search --sync --onlyvisible --name "Crocodile Coast" | head -1) || true
[ -n "$window" ] || { echo "no game window appeared"; cat recorded.err; exit 1; }
for _ in $(seq 600); do [ -s recorded.out ] && break; sleep 0.2; done  # the keyboard has the game now
[ -s recorded.out ] || { echo "the scripted start did not finish"; cat recorded.err; exit 1; }
timeout 30 xdotool windowfocus --sync "$window" || { echo "the game window does not take the focus"; exit 1; }
xdotool keydown w; sleep 1.5
xdotool keydown a; sleep 0.6; xdotool keyup a
xdotool keydown shift; sleep 1; xdotool keyup shift
xdotool key space; sleep 0.4
xdotool keydown d; sleep 0.8; xdotool keyup d
xdotool keyup w; sleep 0.5
kill -TERM "$pid"  # the window closes as it would from the desktop
for _ in $(seq 300); do kill -0 "$pid" 2> /dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2> /dev/null; then echo "the game did not close"; exit 1; fi
wait "$pid" || { echo "the recorded game failed:"; cat recorded.err; exit 1; }
pid=""

grep -q '"k":\["w"' rec.jsonl || { echo "no key reached the game"; head -c 2000 rec.jsonl; exit 1; }
[ "$(grep -c '^{"check"' rec.jsonl)" -ge 5 ] || { echo "too few checkpoints"; exit 1; }
final=$(sed -n 's/^{"end":[0-9]*,"hash":"\([0-9a-f]*\)".*/\1/p' rec.jsonl)

"$game" --headless --log-level warning --replay rec.jsonl --exec "print hash" > replayed.out \
  || { echo "the headless replay failed:"; cat replayed.out; exit 1; }
grep -q '"replay":"ok"' replayed.out || { cat replayed.out; exit 1; }
replayed=$(sed -n 's/^{"hash":"\([0-9a-f]*\)"}$/\1/p' replayed.out)
[ -n "$final" ] && [ "$final" = "$replayed" ] || { echo "final hash $replayed after the replay, $final recorded"; exit 1; }

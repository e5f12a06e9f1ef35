#!/usr/bin/env bash
# Crash safety of the profile: starts the game saving the profile over and over (one save per
# `set profile.totalCoins N`, N counting up), kills it with SIGKILL at a random moment, and
# after every kill checks that the profile exists, loads without damage and never went back.
#   kill_during_saves.sh GAME [KILLS]   (KILLS also from the environment; default 50)
#   CRASH_SEED picks the random moments (default: the process id).
set -euo pipefail
game="$1"
kills="${2:-${KILLS:-50}}"
RANDOM="${CRASH_SEED:-$$}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
data="$dir/data"
mkdir "$data"

# The saved coin count, read back by the game itself; fails on any sign of damage.
check() {
  local what="$1" out err
  out=$("$game" --headless --log-level warning --data-dir "$data" --exec "print profile; quit" 2>"$dir/err")
  err=$(cat "$dir/err")
  [ -f "$data/PlayerPrefs.txt" ] || { echo "FAIL $what: no profile"; exit 1; }
  if [ -n "$err" ] || [ -e "$data/PlayerPrefs.txt.bad" ]; then
    echo "FAIL $what: the profile reads as damaged: $err"; exit 1
  fi
  coins=$(grep -o '"totalCoins":-\?[0-9]*' <<<"$out" | cut -d: -f2)
  [ -n "$coins" ] || { echo "FAIL $what: no totalCoins in: $out"; exit 1; }
}

# A first run that saves a few times tells how long a start takes here.
started=$(date +%s%N)
"$game" --headless --log-level off --data-dir "$data" --exec "$(seq -f 'set profile.totalCoins %g' 1 5 | paste -sd';'); quit"
startup_ms=$(( ($(date +%s%N) - started) / 1000000 ))
# Kills from the start-up (loading the profile) to well into the saves.
window_ms=$(( startup_ms * 3 + 200 ))
saves=3000  # more than a run gets through in the window
check "first start"
last="$coins"

moved=0
for ((k = 1; k <= kills; ++k)); do
  first=$((last + 1))
  seq -f 'set profile.totalCoins %g' "$first" "$((first + saves))" >"$dir/saves.script"
  "$game" --headless --log-level off --data-dir "$data" --script "$dir/saves.script" >/dev/null 2>&1 &
  pid=$!
  delay=$(( RANDOM % window_ms ))
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  check "kill $k after ${delay} ms"
  [ "$coins" -ge "$last" ] || { echo "FAIL kill $k: the profile went back from $last to $coins coins"; exit 1; }
  [ "$coins" -gt "$last" ] && moved=$((moved + 1))
  last="$coins"
done
leftovers=$(find "$data" -name 'PlayerPrefs.txt.*tmp-*' | wc -l)
[ "$leftovers" -eq 0 ] || { echo "FAIL: $leftovers temporary files left after the last start"; exit 1; }
# Kills that all land before the first save would prove nothing.
[ "$moved" -gt 0 ] || { echo "FAIL: no kill came after a save"; exit 1; }
echo "$kills kills: the profile stayed whole and moved forward after $moved of them (last count $last)"

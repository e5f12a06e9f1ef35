#!/usr/bin/env bash
# The game as a careless or hostile user meets it: bad options and values end with code 2 and
# one line naming them; what lies in the data folder can neither hang nor flood the start; a
# second game on the same folder is turned away.
set -uo pipefail
game="$1"
work=$(mktemp -d)
trap 'kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
holder=""
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect_refused NAME ARGS...: exit code 2 and exactly one "crocodile:" line on stderr.
expect_refused() {
  local name="$1"; shift
  local dir; dir=$(mktemp -d -p "$work")
  timeout 60 "$game" --headless --data-dir "$dir" "$@" >"$dir/out" 2>"$dir/err"
  local code=$?
  local lines; lines=$(grep -c '^crocodile: ' "$dir/err")
  [ "$code" -eq 2 ] || fail "$name: exit code $code, expected 2"
  [ "$lines" -eq 1 ] || fail "$name: $lines lines naming the problem, expected 1: $(head -c 300 "$dir/err")"
}

# Options: before anything starts, so stderr holds that one line alone.
for args in "--dt nan" "--dt inf" "--dt -1" "--dt 1e9" "--seed x" "--no-such-option" "--log-level loud" \
            "--window 10x10" "--level 9:99" "--mode speedrun --level 1"; do
  dir=$(mktemp -d -p "$work")
  # shellcheck disable=SC2086
  "$game" --headless --data-dir "$dir" $args >/dev/null 2>"$dir/err"
  code=$?
  [ "$code" -eq 2 ] || fail "$args: exit code $code, expected 2"
  [ "$(wc -l <"$dir/err")" -eq 1 ] || fail "$args: stderr is not one line: $(cat "$dir/err")"
done

# Time, counts and positions from the console.
for cmd in "set session.timeScale nan" "set session.timeScale -5" "set session.timeScale 1e38" \
           "set time.timeScale inf" "run 1e9" "frames 4294967297" "drag 0 0 1 1 nan" "tap nan 0" \
           "set ads.fill nan" "set ads.latencySeconds nan" "set ads.videoSeconds inf"; do
  expect_refused "$cmd" --log-level off --exec "$cmd"
done

# Files that are not files where a script or settings file is expected.
mkfifo "$work/fifo"
expect_refused "--script FIFO" --script "$work/fifo"
expect_refused "--config FIFO" --config "$work/fifo"
expect_refused "--script /dev/zero" --script /dev/zero
# A recording sets its own data folder, so these go without one.
for replay in "$work/fifo" /dev/zero; do
  timeout 60 "$game" --headless --replay "$replay" >/dev/null 2>"$work/replay.err"
  code=$?
  [ "$code" -eq 2 ] || fail "--replay $replay: exit code $code, expected 2"
  grep -q "not a regular file" "$work/replay.err" || fail "--replay $replay: $(head -c 300 "$work/replay.err")"
done

# A recording that cannot be written is a failure, not a run: a device that takes nothing is
# refused at the start; a file that stops growing (here a file size limit, as a full disk would)
# ends the run with code 2 and one line naming the recording.
expect_refused "--record /dev/full" --log-level off --record /dev/full --exec "run 1"
dir=$(mktemp -d -p "$work")
(trap '' XFSZ; ulimit -f 8; exec timeout 60 "$game" --headless --log-level off --data-dir "$dir" --record "$dir/rec.jsonl" \
  --exec "stick 0.5 1; run 20") >/dev/null 2>"$dir/err"
code=$?
[ "$code" -eq 2 ] || fail "--record past a file size limit: exit code $code, expected 2"
[ "$(grep -c '^crocodile: --record' "$dir/err")" -eq 1 ] || fail "--record past a file size limit: $(head -c 300 "$dir/err")"

# A data folder that is not a folder and cannot be made one: refused, not played without saves.
touch "$work/plain-file"
for folder in /dev/null "$work/fifo" "$work/plain-file" "$work/plain-file/below"; do
  "$game" --headless --data-dir "$folder" --exec quit >/dev/null 2>"$work/folder.err"
  code=$?
  [ "$code" -eq 2 ] || fail "--data-dir $folder: exit code $code, expected 2"
  [ "$(wc -l <"$work/folder.err")" -eq 1 ] && grep -q "as the data folder" "$work/folder.err" ||
    fail "--data-dir $folder: $(head -c 300 "$work/folder.err")"
done

# A profile that is a FIFO or an endless device: the game starts, plays from the defaults,
# keeps the thing aside as ".bad" and saves a real profile.
for kind in fifo zero; do
  dir=$(mktemp -d -p "$work")
  if [ "$kind" = fifo ]; then mkfifo "$dir/PlayerPrefs.txt"; else ln -s /dev/zero "$dir/PlayerPrefs.txt"; fi
  timeout 60 "$game" --headless --log-level off --data-dir "$dir" --exec "set profile.totalCoins 9; quit" >/dev/null 2>&1
  code=$?
  [ "$code" -eq 0 ] || fail "profile $kind: exit code $code"
  [ -f "$dir/PlayerPrefs.txt" ] && [ ! -L "$dir/PlayerPrefs.txt" ] || fail "profile $kind: no regular profile saved"
  [ -e "$dir/PlayerPrefs.txt.bad" ] || [ -L "$dir/PlayerPrefs.txt.bad" ] || fail "profile $kind: nothing kept as .bad"
done

# A profile of a million empty records starts quickly and logs a handful of lines.
dir=$(mktemp -d -p "$work")
head -c 3000000 /dev/zero | tr '\0' ' ' | sed 's/   / ; /g' >"$dir/PlayerPrefs.txt"
timeout 60 "$game" --headless --data-dir "$dir" --exec quit >/dev/null 2>"$dir/err" || fail "flood: the game did not end well"
[ "$(grep -c 'PlayerPrefs:Deserialize()' "$dir/err")" -le 6 ] || fail "flood: $(grep -c 'PlayerPrefs:Deserialize()' "$dir/err") record lines"
[ "$(stat -c %s "$dir/game.log")" -lt 100000 ] || fail "flood: game.log is $(stat -c %s "$dir/game.log") bytes"

# Two games on one data folder: the second one says so and ends with code 2.
dir=$(mktemp -d -p "$work")
"$game" --headless --log-level off --data-dir "$dir" --exec "run 86400" >/dev/null 2>&1 &
holder=$!
for _ in $(seq 200); do
  [ -e "$dir/crocodile.lock" ] && ! flock -n "$dir/crocodile.lock" true && break
  sleep 0.05
done
"$game" --headless --data-dir "$dir" --exec quit >/dev/null 2>"$dir/err2"
code=$?
[ "$code" -eq 2 ] || fail "second game: exit code $code, expected 2"
grep -q "in use" "$dir/err2" || fail "second game: does not say the folder is in use: $(cat "$dir/err2")"
kill "$holder"; wait "$holder" 2>/dev/null; holder=""
"$game" --headless --log-level off --data-dir "$dir" --exec quit || fail "the folder stays locked after the first game ended"

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "all hostile inputs handled"

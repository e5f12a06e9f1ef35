#!/usr/bin/env bash
# A recorded run replays to the same state; a changed input stops the replay at the first
# checkpoint at or after the change, naming the parts; a recording of another simulation
# version is refused.
set -euo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
run() { "$game" --headless --log-level off "$@"; }

# Every console input command, a `set` and the system's pause, so each kind of recorded input is
# played back; the app-open ad that shows 8 s after the start comes back from the recording.
script='run 5; click btn_StartMission; stick 0.4 1; run 1; tap 640 360; drag 100 100 400 300 0.5;
        set profile.totalCoins 1000; stick -0.6 0.5; run 2; app pause; run 0.5; app resume; run 1;
        print hash; quit'
run --data-dir "$work/data" --level 1:4 --seed 3 --record rec.jsonl --exec "$script" > recorded.out
recorded=$(sed -n 's/^{"hash":"\([0-9a-f]*\)"}$/\1/p' recorded.out)
[ -n "$recorded" ] || { echo "the recording printed no hash"; cat recorded.out; exit 1; }

run --replay rec.jsonl --exec "print hash" > replayed.out
grep -q '"replay":"ok"' replayed.out || { echo "the replay did not end ok:"; cat replayed.out; exit 1; }
grep -qF '\"ev\":\"show\"' rec.jsonl || { echo "no ad was shown in the recording"; exit 1; }
grep -q '"e":"app","p":"pause"' rec.jsonl || { echo "the system's pause was not recorded"; exit 1; }
replayed=$(sed -n 's/^{"hash":"\([0-9a-f]*\)"}$/\1/p' replayed.out)
[ "$recorded" = "$replayed" ] || { echo "final hash $replayed after the replay, $recorded when recorded"; exit 1; }

# Frame number of every line (a frame line is one frame, {"r":N} N more).
number_frames() { awk '/^\{"dt"/{f++} /^\{"r":/{match($0,/[0-9]+/); f+=substr($0,RSTART,RLENGTH)} {print f "\t" $0}' "$1"; }

# Turn the second stick the other way on its first frame; the first checkpoint at or after
# that frame must be the one that fails, naming the crocodile.
# (The awk programs read to the end: one that stopped early would break the pipe, which
# pipefail turns into a silent failure whenever the writer had not finished.)
changed=$(number_frames rec.jsonl | awk -F'\t' '!found && $2 ~ /"c":\[\[-0.600000024,0.5\]\]/ {print $1; found=1}')
[ -n "$changed" ] || { echo "no frame with the second stick value"; exit 1; }
number_frames rec.jsonl | awk -F'\t' -v n="$changed" '{ if ($1 == n && $2 ~ /^\{"dt"/) sub(/-0.600000024,0.5/, "0.600000024,0.5", $2); print $2 }' > changed.jsonl
expected=$(grep -o '^{"check":[0-9]*' rec.jsonl | cut -d: -f2 | awk -v n="$changed" '!found && $1 >= n {print; found=1}')
set +e
run --replay changed.jsonl --exec "print hash" > changed.out 2> changed.err
code=$?
set -e
[ "$code" -eq 1 ] || { echo "a changed input replayed with exit code $code"; cat changed.out changed.err; exit 1; }
grep -q "\"frame\":$expected," changed.out || { echo "expected the mismatch at frame $expected:"; cat changed.out; exit 1; }
grep -q 'transforms:Player' changed.out || { echo "the mismatch does not name the crocodile:"; cat changed.out; exit 1; }
[ "$(wc -l < changed.err)" -eq 1 ] || { echo "expected one line on stderr:"; cat changed.err; exit 1; }
! grep -q '^{"hash"' changed.out || { echo "the commands after a failed replay ran"; exit 1; }

# A changed `set` shows in the profile part.
sed 's/totalCoins\\",\\"1000/totalCoins\\",\\"999/' rec.jsonl > coins.jsonl
set +e
run --replay coins.jsonl > coins.out 2>/dev/null
code=$?
set -e
[ "$code" -eq 1 ] && grep -q '"profile"' coins.out || { echo "a changed set was not caught (exit $code):"; cat coins.out; exit 1; }

# Another simulation version is refused before anything runs.
sed '1s/"simulationVersion":[0-9]*/"simulationVersion":999/' rec.jsonl > other.jsonl
set +e
run --replay other.jsonl > other.out 2> other.err
code=$?
set -e
[ "$code" -eq 2 ] && grep -q "simulation version 999" other.err || { echo "another version gave exit $code:"; cat other.err; exit 1; }

# The autopilot records like a player: a demo replays to the same end. The demo looks at the
# crocodile every frame, and a look must not change the run (the second case drifted apart
# when reading its clearance synced the physics world).
demo_case=0
for args in '--seed 1|run 3; click Play; demo 1; run 120' '--seed 1 --level 1:3|run 1; demo 2; run 400'; do
  demo_case=$((demo_case + 1))
  # shellcheck disable=SC2086  # the options are words
  run ${args%%|*} --data-dir "$work/demo$demo_case" --record demo$demo_case.jsonl --exec "${args#*|}" > /dev/null
  run --replay demo$demo_case.jsonl > demo.out || { echo "the replay of demo ($args) failed:"; cat demo.out; exit 1; }
  grep -q '"replay":"ok"' demo.out || { cat demo.out; exit 1; }
done

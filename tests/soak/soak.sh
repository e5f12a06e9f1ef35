#!/usr/bin/env bash
# A long autopilot run of every mode: the sanitizer build must end without a sanitizer or leak
# report, and the release build's resident memory at the end must stay within 10 % of what it
# was after a warm-up minute.
#   soak.sh DEV_GAME RELEASE_GAME   (SOAK_MINUTES of game time per build, default 30, split over the modes)
# Career and kill race play on in one process (the autopilot presses Next, or Retry after a
# loss). A won massacre level has no Next and goes home, so the massacre runs as one process
# per level, through the levels in turn.
set -uo pipefail
dev="$1"
release="$2"
minutes="${SOAK_MINUTES:-30}"
share=$(( minutes * 60 / 3 ))
[ "$share" -gt 60 ] || { echo "SOAK_MINUTES=$minutes leaves no time after the warm-up minute"; exit 2; }
massacreLevel=40  # seconds of game time per massacre process: a level and its result screen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# play GAME NAME EPISODE:LEVEL SCRIPT: one run; a non-zero exit or a sanitizer report fails.
play() {
  local game="$1" name="$2" level="$3" script="$4" data="$work/$2"
  mkdir -p "$data"
  ASAN_OPTIONS="detect_leaks=1" "$game" --headless --log-level warning --data-dir "$data" --level "$level" \
    --exec "autopilot on; $script; print level; quit" >"$data/out" 2>"$data/err"
  local code=$?
  if [ "$code" -ne 0 ] || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$data/err"; then
    fail "$name ended with code $code"
    grep -E -A12 'ERROR:|runtime error:' "$data/err" | head -40
    return 1
  fi
}

# Where the run ended, from its last printed level.
reached() { grep '"episode"' "$1" | tail -1 | grep -oE '"(episode|level|gameMode)":[^,]*' | paste -sd' '; }

# massacre GAME BUILD: one process per level until the share of game time is played.
massacre() {
  local game="$1" build="$2" played=0 level=0
  while [ "$played" -lt "$share" ]; do
    play "$game" "$build-massacre-$level" "2:$level" "run $massacreLevel" || return
    played=$((played + massacreLevel))
    level=$(( (level + 1) % 24 ))
  done
  echo "massacre: $((played / massacreLevel)) levels played"
}

echo "== sanitizer build: $share s of game time per mode"
for episode in 1 3; do
  play "$dev" "dev-$episode" "$episode:0" "run $share" && echo "episode $episode: $(reached "$work/dev-$episode/out")"
done
massacre "$dev" dev

echo "== release build: resident memory after a warm-up minute and at the end"
for episode in 1 3; do
  play "$release" "release-$episode" "$episode:0" "run 60; print memory; run $((share - 60)); print memory" || continue
  mapfile -t rss < <(grep -o '"residentKiB":[0-9]*' "$work/release-$episode/out" | cut -d: -f2)
  [ "${#rss[@]}" -eq 2 ] || { fail "episode $episode printed no memory"; continue; }
  change=$(awk -v a="${rss[0]}" -v b="${rss[1]}" 'BEGIN { printf "%+.1f", (b - a) * 100 / a }')
  echo "episode $episode: ${rss[0]} KiB after the warm-up, ${rss[1]} KiB at the end ($change %), $(reached "$work/release-$episode/out")"
  # Growth is what a leak shows; memory handed back is no fault.
  [ $(( (rss[1] - rss[0]) * 10 )) -le "${rss[0]}" ] || fail "episode $episode grew by more than 10 %"
done
massacre "$release" release

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "soak: $minutes minutes of game time per build, clean"

#!/usr/bin/env bash
# Screenshots of the game in a window under a virtual X display at 1280x720, written to OUTDIR:
# the main menu, the character screen in two skins, a career level with people on the beach, the
# crocodile swimming, a bite with prey in the jaws, a massacre level with an armed pursuer and the
# level-complete screen. Each shot is its own seeded, scripted run from a fresh profile.
#   scripts/screenshots.sh OUTDIR        (the game: $CROC_GAME, else build/release/bin/crocodile)
set -euo pipefail
out="${1:?usage: scripts/screenshots.sh OUTDIR}"
game="${CROC_GAME:-build/release/bin/crocodile}"
[ -x "$game" ] || { echo "no game at $game (make build)"; exit 2; }
command -v xvfb-run > /dev/null || { echo "xvfb-run is missing (scripts/install-deps.sh)"; exit 2; }
mkdir -p "$out"
out="$(cd "$out" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo '{"ads": {"appOpen": false}}' > "$work/no_app_open_ad.json"  # no advert over the pictures

# play NAME ARGS...: one windowed run; its printed lines go to $work/NAME.jsonl.
play() {
  local name="$1"
  shift
  mkdir -p "$work/$name"
  xvfb-run -a -s "-screen 0 1280x720x24" "$game" --window 1280x720 --seed 3 --log-level error \
    --data-dir "$work/$name" --config "$work/no_app_open_ad.json" "$@" > "$work/$name.jsonl"
}

# candidates NAME COUNT STEP PRINTS...: COUNT shots NAME_1.png.. STEP seconds apart, each followed
# by one line per PRINT topic.
candidates() {
  local name="$1" count="$2" step="$3" s=""
  shift 3
  for i in $(seq 1 "$count"); do
    s+="run $step; screenshot $work/${name}_$i.png; "
    for what in "$@"; do s+="print $what; "; done
  done
  echo "$s"
}

# pick NAME PRINTS TEST [LATER]: keeps as NAME.png the first candidate whose printed lines (`p`, one
# per PRINT topic, in order) pass TEST, a Python expression, or the one LATER candidates after it;
# else the last candidate.
pick() {
  python3 - "$work" "$out" "$@" <<'PY'
import json, math, shutil, sys
work, out, name, per, test = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
later = int(sys.argv[6]) if len(sys.argv) > 6 else 0
rows = [json.loads(l) for l in open(f"{work}/{name}.jsonl") if l.startswith("{")]
def near(player, objects, prefixes):
    at = player.get("position")
    d = [math.dist(at, o["position"]) for o in objects.get("objects", []) if o["name"].startswith(prefixes)]
    return min(d) if at and d else 1e9
count = len(rows) // per
for i in range(count):
    p = rows[i * per:(i + 1) * per]
    if eval(test):
        i = min(i + later, count - 1)
        shutil.copy(f"{work}/{name}_{i + 1}.png", f"{out}/{name}.png")
        print(f"{name}: shot {i + 1} of {count}")
        sys.exit(0)
if not count: sys.exit(f"{name}: no shots")
shutil.copy(f"{work}/{name}_{count}.png", f"{out}/{name}.png")
print(f"{name}: none of {count} shots passed; kept the last")
PY
}

start_level='run 6; click btn_StartMission; run 0.5'

play main_menu --exec "run 3; screenshot $out/main_menu.png; quit"

play character --exec "run 2; set profile.isTutorialFinished 1; set profile.playerUnlockArray.3 1; set profile.playerUnlockArray.5 1; click Play; run 1; click btn_CPClose; run 0.5; \
click btn_PlayMM; run 1; click btn_Level1; run 1.5; screenshot $out/character_swamp.png; \
click btn_Crocodile5; run 1.5; screenshot $out/character_lava.png; \
click btn_Crocodile3; run 1.5; screenshot $out/character_albino.png; quit"

play career_beach --level 1:4 --exec "$start_level; run 1.5; screenshot $out/career_beach.png; quit"

play swimming --level 1:4 --exec "$start_level; stick -1 0.01; run 1.3; stick 0 1; run 12; \
screenshot $out/swimming.png; quit"

play bite --level 1:4 --exec "$start_level; autopilot on; $(candidates bite 60 0.2 hud) quit"
pick bite 1 'p[0].get("eating")' 4  # 0.8 s into the meal: the prey lies in the open jaws

play massacre --level 2:3 --exec "$start_level; autopilot on; $(candidates massacre 40 0.5 player "objects Enemy") quit"
pick massacre 2 'near(p[0], p[1], ("ArmedGuard", "Hunter")) < 15'

# One human left to eat: the autopilot eats it, then lets the result screen stay.
play level_complete --level 1:4 --exec "$start_level; set session.currentMissionCount 1; autopilot on; run 5; \
autopilot off; run 4; screenshot $out/level_complete.png; quit"

ls -1 "$out"

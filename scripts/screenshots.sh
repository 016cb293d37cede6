#!/usr/bin/env bash
# Builds the dev preset and writes screenshots of the shipped scenes into build/screenshots/
# (not committed): the title (fresh, with its question, and with a save to continue), the
# four walls of the room, the item bar and item close-ups, the menu and its pages, the
# walkthrough, the game's and the clear scene's questions, the clear scene, and every one of
# the 55 close-up viewpoints, the same screens in large text (large/), the whole playthrough
# shot along the way (play/), and every lock's wrong answers and opening frame by frame
# (locks/); then the title and the room on a 19.5:9 phone (1170 x 2532 headless, with a
# notch), and the web page in chromium at 390 x 844 and at 768 x 1024 (page-*.png).
#
# The viewpoints are shot from a copy of the content in which each viewpoint is a scene of
# its own: the game scene with the close-up camera left standing at that viewpoint and the
# room objects put into the state that viewpoint shows (a door open, a cover off). Nothing
# of the game is changed for that; the copy lives in a temporary folder.
#
#   scripts/screenshots.sh             all of them
#   scripts/screenshots.sh Desk Piano  the scripted screens and just these viewpoints
#   TATAMI_BIN=/path/to/tatami scripts/screenshots.sh   with a game already built elsewhere
#   TATAMI_SITE=build/web/site-test scripts/screenshots.sh   with a page already built
#   TATAMI_SITE=none scripts/screenshots.sh                  without the page's pictures
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
if [ -n "${TATAMI_BIN:-}" ]; then
  tatami=$TATAMI_BIN
else
  cmake --preset dev > /dev/null
  cmake --build --preset dev
  tatami="$root/build/dev/app/tatami"
fi
out="$root/build/screenshots"
rm -rf "$out"
mkdir -p "$out/viewpoints"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

drive() {  # drive NAME [options...] < script: runs the game headless on a fresh data folder
  local name=$1; shift
  mkdir -p "$tmp/data-$name"
  [ -f "$tmp/save-$name.json" ] && cp "$tmp/save-$name.json" "$tmp/data-$name/SaveData.json"
  cat > "$tmp/$name.script"
  if ! "$tatami" --content "$root/content" --data-dir "$tmp/data-$name" --log "$tmp/$name.log" "$@" \
       --script "$tmp/$name.script"; then
    echo "screenshots: the $name run failed (log: kept in $out/$name.log)" >&2
    cp "$tmp/$name.log" "$out/$name.log"
    return 1
  fi
}

status=0
drive flow --ads fill <<EOF || status=1
frames 3
screenshot $out/title.png
tap PrivacyButton
frames 1
screenshot $out/title-question.png
tap ButtonNo
tap StartButton
wait 2
screenshot $out/room-north.png
tap RightArrow
screenshot $out/room-east.png
tap RightArrow
screenshot $out/room-south.png
tap RightArrow
screenshot $out/room-west.png
tap RightArrow
tap MenuButton
frames 1
screenshot $out/menu.png
tap HowToButton
screenshot $out/menu-how-to-play.png
tap BackButton
tap AboutButton
screenshot $out/menu-about.png
tap BackButton
tap TitleButton
screenshot $out/game-question.png
tap ButtonYes
wait 2
screenshot $out/title-continue.png
EOF

# A save that holds every item fills the bar (ten slots) for the item close-ups; without
# ads the walkthrough shows at once.
python3 -c 'import json; print(json.dumps({"getItems": [True] * 17, "usedItems": [False] * 17, "gimmick": [False] * 23}))' \
  > "$tmp/save-items.json"
drive items --scene GameScene --ads off <<EOF || status=1
frames 3
screenshot $out/item-bar.png
tap Slot0
tap Slot0
frames 1
screenshot $out/item-closeup-key.png
tap Slot3
tap Slot3
frames 1
screenshot $out/item-closeup-score.png
tap Slot7
tap Slot7
frames 1
screenshot $out/item-closeup-teapot.png
tap Slot7
tap MenuButton
tap WalkthroughButton
frames 1
screenshot $out/walkthrough-question.png
tap ButtonYes
frames 1
screenshot $out/walkthrough-1.png
tap NextButton
screenshot $out/walkthrough-2.png
tap NextButton
screenshot $out/walkthrough-3.png
EOF

# Large text, switched on at the title: the title, a close-up and its hint, the menu and its
# long pages, each walkthrough page and what More turns the first and the last to.
mkdir -p "$out/large"
drive large --ads off <<EOF || status=1
frames 3
tap TextSizeSwitch
frames 1
screenshot $out/large/title.png
tap StartButton
wait 2
tap LeftArrow
tap MonoireTap
wait 1
screenshot $out/large/closeup.png
tap HintButton
frames 1
screenshot $out/large/hint.png
tap HintCloseButton
tap BackArrow
tap RightArrow
tap MenuButton
frames 1
screenshot $out/large/menu.png
tap HowToButton
frames 1
screenshot $out/large/how-to.png
tap BackButton
tap WalkthroughButton
frames 1
screenshot $out/large/walkthrough-question.png
tap ButtonYes
frames 1
screenshot $out/large/walkthrough-1.png
tap ScrollDownButton
frames 1
screenshot $out/large/walkthrough-1-more.png
tap NextButton
frames 1
screenshot $out/large/walkthrough-2.png
tap NextButton
frames 1
screenshot $out/large/walkthrough-3.png
tap ScrollDownButton
frames 1
screenshot $out/large/walkthrough-3-more.png
EOF

# The playthrough with screenshots along the way: shots_along KIND DIR writes the script.
#   play:  the real playthrough, shot as a player sees it: after every tap (a run of taps on
#          the same dial gives one picture, of where it stops) and every wait, once the view
#          has settled. DIR/NNN-sS-WHAT.png: NNN in play order, S the step of the solution path.
#   locks: every lock in motion: the playthrough of the player who errs (its "#~ " lines run
#          too), shot only at the last tap of each run on a lock (a dial, wheel, key, button,
#          cell, petal slot or enter button) and a moment later: what that tap set going,
#          first, middle and last frame (1, 18 and 42 frames on, 0.7 s), so each wrong
#          answer's shake and each opening's slide, swing or lift is seen.
#          DIR/NNN-sS-WHAT-{1first,2middle,3last}.png.
shots_along() {
  python3 - "$root/tests/app/data/content/playthrough.script" "$1" "$2" <<'PY'
import re, sys
script, kind, out = sys.argv[1:4]
lines = open(script).read().split('\n')
if kind == 'play':
    def counts(words, line):
        return words[0] in ('tap', 'tap-image', 'wait')
    run_part = re.compile(r'(Dial|Wheel|Key|Button|Cell)\d$')  # a scroll tapped twice shows two things
    after = (('wait 0.6', ''),)
else:
    lines = [l[3:] if l.startswith('#~ ') else l for l in lines]
    run_part = re.compile(r'^tap \S*(Dial\d|Wheel\d|Key\d|Button\d|Cell\d|PetalSlot\d|EnterButton|PuzzleBox/Plate|Screws|KeyHole|Lid|Soil)$')
    def counts(words, line):
        return run_part.match(line) is not None
    after = (('frames 1', '-1first'), ('frames 17', '-2middle'), ('frames 24', '-3last'))
step, shot = 0, 0
for i, line in enumerate(lines):
    print(line)
    m = re.match(r'# (\d+)\. ', line)
    if m:
        step = int(m.group(1))
    if line.startswith('tap ExitWay'):
        step = 13
    words = line.split()
    if not words or not counts(words, line.strip()):
        continue
    # a run of taps on the same part: one picture, where it stops
    if (words[0] != 'wait' and i + 1 < len(lines) and lines[i + 1].strip() == line.strip()
            and run_part.search(line.strip())):
        continue
    shot += 1
    what = 'wait' if words[0] == 'wait' else words[-1].split('/')[-1]
    for command, suffix in after:
        print(command)
        print(f'screenshot {out}/{shot:03d}-s{step:02d}-{what}{suffix}.png')
PY
}
mkdir -p "$out/play" "$out/locks"
shots_along play "$out/play" > "$tmp/play-shots.script"
drive play --ads fill < "$tmp/play-shots.script" || status=1
shots_along locks "$out/locks" > "$tmp/lock-shots.script"
drive locks --ads fill < "$tmp/lock-shots.script" || status=1

drive clear --scene ClearScene --ads off <<EOF || status=1
frames 3
screenshot $out/clear.png
tap BackToTitleButton
frames 1
screenshot $out/clear-question.png
EOF

# A tall phone: the game fills the screen, its controls inside the safe area.
drive tall --ads fill --screen 1170x2532 --safe-area 141,0,102,0 <<EOF || status=1
frames 3
screenshot $out/tall-title.png
tap StartButton
wait 2
screenshot $out/tall-room-north.png
EOF

# The web page in chromium, as a phone and as a tablet.
site=${TATAMI_SITE:-}
if [ -z "$site" ]; then
  cmake --preset web > /dev/null
  cmake --build --preset web
  site="$root/build/web/site-test"
fi
if [ "$site" != none ]; then
  [ -d "$root/tests/web/node_modules/playwright-core" ] ||
    (cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
  NODE_PATH=${NODE_PATH:-/usr/share/nodejs} node "$root/tests/web/shoot-page.mjs" "$site" "$out" || status=1
fi

# Every viewpoint as a scene of its own.
python3 - "$root/content" "$tmp/vp" > "$tmp/viewpoints.txt" <<'PY'
import json, os, sys
content, out = sys.argv[1], sys.argv[2]
def read(path):
    return json.loads('\n'.join(l for l in open(path).read().split('\n') if not l.strip().startswith('//')))
os.makedirs(out + '/scenes/vp')
for d in ('drawings', 'audio', 'feedback-audio'):
    os.symlink(os.path.abspath(f'{content}/{d}'), f'{out}/{d}')
os.symlink(os.path.abspath(f'{content}/scenes/game'), f'{out}/scenes/game')
# the close-up camera stays shown: no SubCameraZoomSetter hides it
services = read(f'{content}/scenes/game/Services.json')
for o in services['objects']:
    if o['name'] == 'Views':
        o['components'] = [c for c in o['components'] if c['type'] != 'SubCameraZoomSetter']
json.dump(services, open(f'{out}/scenes/vp/Services.json', 'w'))
cameras = read(f'{content}/scenes/game/Cameras.json')
markers = [m for o in cameras['objects'] if o['name'] == 'SubCameraPositions' for m in o['children']]
door_open = ('Monoire/Model/DoorFrame/Door', {'position': [-12.26, -4.34, 10.14], 'rotation': [0, 0, 0]})
states = {  # what the room objects show at these viewpoints
    'Monoire_Zabuton': [door_open], 'Monoire_BoxLeft_Key': [door_open], 'Monoire_BoxRight_Key': [door_open],
    'Monoire_BoxLeft': [door_open, ('Monoire/Model/BoxInMonoireLeft/Cover', {'active': False})],
    'Monoire_BoxRight': [door_open, ('Monoire/Model/BoxInMonoireRight/Cover', {'active': False})],
    'JibukuroLeft': [('Jibukuro/Model/LeftDoor', {'active': False})],
    'JibukuroRight': [('Jibukuro/Model/RightDoor', {'active': False})],
    'WashitsuSecond_FutonInOshiire': [('Oshiire/Model/FusumaTrack/Fusuma', {'position': [0, 8.0, 22.23]})],
    'Chabitsu': [('KettleAndChabitsu/Model/LidFrame/Lid', {'position': [1.627, -0.364, 0], 'rotation': [270, 0, 0]})],
    'Dango': [('EnkaiTable/Model/Dango/DangoCover', {'active': False})],
    'Zabuton_Bottom': [('EnkaiTable/Model/ZabutonAroundEnkaiTable/Zabuton', {'active': False})],
    'Piano': [('Piano/Model/Body', {'position': [0, -2, 0], 'rotation': [0, 0, 180]}),
              ('Piano/Model/Body/BottomCover', {'position': [-0.5, -0.006, 0.08]})],
    'SideChest': [('SideChest/Model/DrawerSlot/Drawer', {'position': [0, 0, 0.2]})],
    'SideChest_Magagine': [('SideChest/Model/MagagineInSideChest/MagazineOpen', {'active': True}),
                           ('SideChest/Model/MagagineInSideChest/MagazineClose', {'active': False})],
    'Jubako': [('Jubako/Model/Lid', {'active': False}), ('Jubako/Model/FirstLayer', {'active': False}),
               ('Jubako/Model/SecondLayerCover/CoverKey', {'active': True})],
    'Fusuma_Exit': [('Fusuma_Exit/Model/FusumaLeft', {'active': False})],
    'ShojiFacingGarden': [('ShojiFacingGarden/Model/ShojiLeft', {'active': False}),
                          ('ShojiFacingGarden/Model/ShojiRight', {'active': False})],
    'Picture': [('Picture/Model/PictureFrame', {'position': [4, 8, -10], 'rotation': [0, 270, 0]})],
    'Kakejiku': [('Tokonoma/Model/KakejikuOpen', {'active': False}), ('Tokonoma/Model/KakejikuClose', {'active': True})],
    'Endai': [('Endai/Model/Footwear/Hakimono1/Left', {'rotation': [0, 180, 180]}),
              ('Endai/Model/Footwear/Hakimono1/Right', {'rotation': [0, 180, 180]})],
}
def change(objects, path, values):
    head, _, rest = path.partition('/')
    for o in objects:
        if o['name'] == head:
            if rest:
                change(o.get('children', []), rest, values)
            else:
                o.update(values)
game = read(f'{content}/scenes/GameScene.json')
for m in markers:
    name = m['name'][len('SubCamPos_'):]
    cams = json.loads(json.dumps(cameras))
    for o in cams['objects']:
        if o['name'] == 'Close-up Camera':
            o['position'], o['rotation'] = m.get('position', [0, 0, 0]), m.get('rotation', [0, 0, 0])
    json.dump(cams, open(f'{out}/scenes/vp/Cameras_{name}.json', 'w'))
    include = [{'game/Services.json': 'vp/Services.json', 'game/Cameras.json': f'vp/Cameras_{name}.json'}.get(i, i)
               for i in game['include']]
    for path, values in states.get(name, []):
        room = path.split('/')[0]
        copy = f'vp/{name}_{room}.json'
        doc = read(f'{out}/scenes/{copy}' if copy in include else f'{content}/scenes/game/room/{room}.json')
        change(doc['objects'], path, values)
        json.dump(doc, open(f'{out}/scenes/{copy}', 'w'))
        include = [copy if i == f'game/room/{room}.json' else i for i in include]
    json.dump({'scene': f'VP_{name}', 'include': include}, open(f'{out}/scenes/VP_{name}.json', 'w'))
    print(name)
PY
if [ $# -gt 0 ]; then printf '%s\n' "$@" > "$tmp/viewpoints.txt"; fi
shoot() {  # shoot NAME...: one screenshot per viewpoint
  for name in "$@"; do
    mkdir -p "$tmp/vpdata-$name"
    printf 'frames 3\nscreenshot %s/viewpoints/%s.png\n' "$out" "$name" > "$tmp/vp-$name.script"
    "$tatami" --content "$tmp/vp" --scene "VP_$name" --ads off --data-dir "$tmp/vpdata-$name" \
      --log "$tmp/vp-$name.log" --script "$tmp/vp-$name.script" > /dev/null 2>&1 ||
      { echo "screenshots: viewpoint $name failed" >&2; cp "$tmp/vp-$name.log" "$out/viewpoints/$name.log"; }
  done
}
export -f shoot
export tatami tmp out
xargs -P "$(nproc)" -n 4 bash -c 'shoot "$@"' _ < "$tmp/viewpoints.txt"
echo "screenshots: $(find "$out" -name '*.png' | wc -l) pictures in $out"
[ -z "$(find "$out" -name '*.log')" ] && exit "$status"
exit 1

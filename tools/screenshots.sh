#!/bin/sh
# Writes the pictures in docs/screenshots: each menu, play, the cut scene and the advertisement,
# from headless runs of the built game with scripted input. Usage: tools/screenshots.sh [game binary]
set -e
GAME=${1:-build/release/game}
OUT=docs/screenshots
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# shot NAME FRAMES SCRIPT [DATA]: SCRIPT is the --input text; DATA a folder copied in as the save folder.
shot() {
    printf '%b\n' "$3" > "$WORK/$1.txt"
    rm -rf "$WORK/data-$1"
    if [ -n "$4" ]; then cp -r "$4" "$WORK/data-$1"; else mkdir -p "$WORK/data-$1"; fi
    "$GAME" --headless --seed "${SEED:-1}" --frames "$2" --input "$WORK/$1.txt" --data-dir "$WORK/data-$1" \
        --screenshot "$OUT/$1.png" >/dev/null
}

# The recorded playthrough: through every room to the boss, with one death in the boss room.
ROUTE=$(cat tests/fixtures/playthrough.txt)
CONTINUED=$(grep " click Continue" tests/fixtures/playthrough.txt | head -1 | cut -d" " -f1)
BEFORE_CONTINUE=$(grep -v " click Continue" tests/fixtures/playthrough.txt | awk -v c="$CONTINUED" '$1 < c')
LAST=$(tail -1 tests/fixtures/playthrough.txt | cut -d" " -f1)
ROUTE_SEED=$(head -1 tests/fixtures/playthrough.txt | sed -n 's/.*--seed \([0-9]*\).*/\1/p')

shot title 90 ""
shot options 120 "10 press S\n20 press S\n30 press Return\n70 press Down\n"
shot pause 200 "10 press Return\n60 hold D\n90 release D\n120 press Escape\n"
shot main-from-pause 240 "10 press Return\n60 hold D\n90 release D\n120 press Escape\n140 press S\n150 press Return\n"
SEED=$ROUTE_SEED shot room4 2000 "$ROUTE"
SEED=$ROUTE_SEED shot room5 2750 "$ROUTE"
SEED=$ROUTE_SEED shot room6 3900 "$ROUTE"
SEED=$ROUTE_SEED shot cutscene 6100 "$ROUTE"
SEED=$ROUTE_SEED shot boss 7700 "$ROUTE"
SEED=$ROUTE_SEED shot ending $((LAST + 1050)) "$ROUTE"
# The death without the click on Continue; the saved game it leaves, for the question before a new
# game replaces it.
SEED=$ROUTE_SEED shot death $((CONTINUED + 60)) "$BEFORE_CONTINUE"
cp -r "$WORK/data-death" "$WORK/saved"
shot new-game-question 60 "10 press Return\n" "$WORK/saved"
SEED=$ROUTE_SEED shot advertisement $((CONTINUED + 20)) "$ROUTE"
echo "wrote $(ls "$OUT" | wc -l) pictures in $OUT"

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
    printf "$3" > "$WORK/$1.txt"
    rm -rf "$WORK/data-$1"
    if [ -n "$4" ]; then cp -r "$4" "$WORK/data-$1"; else mkdir -p "$WORK/data-$1"; fi
    "$GAME" --headless --seed 1 --frames "$2" --input "$WORK/$1.txt" --data-dir "$WORK/data-$1" \
        --screenshot "$OUT/$1.png" >/dev/null
}

# The route of the playthrough test: through every room to the boss, who kills the player.
ROUTE="1 click Start Game\n10 hold Down\n40 release Down\n40 hold Right\n228 release Right\n"
f=243; while [ $f -lt 513 ]; do ROUTE="$ROUTE$f press J\n"; f=$((f + 12)); done
ROUTE="${ROUTE}533 hold Right\n3556 release Right\n3556 hold Down\n"

shot title 90 ""
shot options 120 "10 press S\n20 press S\n30 press Return\n70 press Down\n"
shot room 200 "10 press Return\n60 hold D\n90 release D\n"
shot pause 200 "10 press Return\n60 hold D\n90 release D\n120 press Escape\n"
shot main-from-pause 240 "10 press Return\n60 hold D\n90 release D\n120 press Escape\n140 press S\n150 press Return\n"
shot cutscene 3200 "$ROUTE"
# The saved game the route leaves, for the question before a new game replaces it.
shot death 5200 "$ROUTE"
cp -r "$WORK/data-death" "$WORK/saved"
shot new-game-question 60 "10 press Return\n" "$WORK/saved"
shot advertisement 5290 "${ROUTE}5200 press Return\n"
echo "wrote $(ls "$OUT" | wc -l) pictures in $OUT"

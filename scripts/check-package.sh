#!/usr/bin/env bash
# Plays the built .deb the way a player gets it: unpacked into an empty folder outside the source
# tree and started from another working folder, with no source tree to fall back on; then has
# Debian's own checker, lintian, read it, and fails on any error or warning it reports.
set -euo pipefail
cd "$(dirname "$0")/.."
fail() { echo "check-package: $*" >&2; exit 1; }
cache=build/package/CMakeCache.txt
[ -f "$cache" ] || fail "no package build (make package)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$cache")
app_id=$(sed -n 's/^DEEPCAVE_APP_ID:STRING=//p' "$cache")
debs=(build/package/deepcave_"$version"_*.deb)
[ -f "${debs[0]}" ] || fail "no deepcave $version package in build/package (make package)"
deb=$(realpath "${debs[0]}")
source_tree=$(pwd)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/root" "$scratch/elsewhere" "$scratch/prefs"
dpkg -x "$deb" "$scratch/root"
game="$scratch/root/usr/games/deepcave"
[ -x "$game" ] || fail "no usr/games/deepcave in the package"
# The font comes from fonts-dejavu-core, which the package depends on; it carries no copy.
if find "$scratch/root" -name '*.ttf' | grep -q .; then fail "the package carries a font"; fi
dpkg-deb -f "$deb" Depends | grep -q 'fonts-dejavu-core' || fail "the package does not depend on fonts-dejavu-core"

cd "$scratch/elsewhere"
"$game" --check-content | grep -q "^content ok: " || fail "the content check of the unpacked game did not pass"

# No --data-dir: the save folder must be the platform's preferences folder, not the game's own.
before=$(find "$scratch/root" | sort)
XDG_DATA_HOME="$scratch/prefs" "$game" --headless --frames 120 --report report.json --screenshot shot.png \
    || fail "the unpacked game did not run headless"
# The report opens with the frame count and the scene.
[ "$(grep -m1 -o '"frame": [0-9]*' report.json)" = '"frame": 120' ] && grep -q '^  "scene": "Room 1"' report.json \
    || fail "the report does not say 120 frames of Room 1: $(head -c 300 report.json)"
[ -s shot.png ] || fail "no screenshot"
[ -d "$scratch/prefs/Deepcave studio/Deepcave" ] || fail "no save folder in the preferences folder"
[ "$before" = "$(find "$scratch/root" | sort)" ] || fail "the run wrote into the installed game"
case "$(pwd)" in "$source_tree"*) fail "ran inside the source tree" ;; esac

# The executable alone, away from its content, says where it looked instead of failing later.
cp "$game" "$scratch/elsewhere/deepcave"
if ./deepcave --check-content 2>err.txt; then fail "a lone executable found content"; fi
grep -q "no content folder found" err.txt || fail "a lone executable said: $(cat err.txt)"

for icon in "$scratch"/root/usr/share/icons/hicolor/*/apps/deepcave.png; do
    size=$(basename "$(dirname "$(dirname "$icon")")")
    file "$icon" | grep -q "PNG image data, ${size/x/ x }," || fail "$icon is not a $size PNG"
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$scratch/root/usr/share/applications/$app_id.desktop"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$scratch/root/usr/share/metainfo/$app_id.metainfo.xml"
fi
# The manual page reads without a warning from the formatter.
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$scratch/root/usr/share/man/man6/deepcave.6.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "the manual page: $man_warnings"
# Tags of every severity are printed; errors and warnings fail the check.
lintian --fail-on error,warning "$deb" || fail "lintian found the problems above in $(basename "$deb")"
echo "package ok: $(basename "$deb") unpacked, content checked, 120 frames played from $(pwd), lintian clean"

#!/usr/bin/env bash
# Sets everything up, builds, plays one match on the example files, shows
# the battle log in UTF-8 with battle-lab view and writes its page next to
# the log (examples/resultia.html). examples/resultia.txt itself stays
# Shift_JIS. Then a small tournament of every example entry against every
# other, its JSON and its page next to the log (examples/tournament.json,
# examples/tournament.html).
set -euo pipefail
cd "$(dirname "$0")/.."
echo "Installing what is missing (scripts/setup.sh) ..." >&2
scripts/setup.sh
# The build's own progress, one line a step, on standard error: the first
# build takes a few minutes.
echo "Building into build/ ..." >&2
scripts/build.sh build >&2
echo "Playing a match on examples/ ..." >&2
cd examples
../build/skill-battle
../build/battle-lab view resultia.txt
../build/battle-lab view resultia.txt --html resultia.html
echo "The match as a page: examples/resultia.html (open it in a browser)." >&2
echo "Playing a small tournament (200 matches for each ordered pair) ..." >&2
../build/battle-lab tournament --matches 200 --quiet --json tournament.json
../build/battle-lab report tournament.json --html tournament.html
echo "The tournament as a page: examples/tournament.html." >&2

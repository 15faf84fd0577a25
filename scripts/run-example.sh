#!/usr/bin/env bash
# Sets everything up, builds, plays one match on the example files, shows
# the battle log in UTF-8 with battle-lab view and writes its page next to
# the log (examples/resultia.html). examples/resultia.txt itself stays
# Shift_JIS.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build >/dev/null
cd examples
../build/skill-battle
../build/battle-lab view resultia.txt
../build/battle-lab view resultia.txt --html resultia.html
echo "The match as a page: examples/resultia.html (open it in a browser)." >&2

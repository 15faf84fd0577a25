#!/usr/bin/env bash
# Sets everything up, builds, plays one match on the example files and shows
# the battle log in UTF-8. examples/resultia.txt itself stays Shift_JIS.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build >/dev/null
cd examples
../build/skill-battle
iconv -f SHIFT_JIS -t UTF-8 resultia.txt

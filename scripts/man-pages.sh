#!/usr/bin/env bash
# Writes the manual pages of both programs into a folder, made by help2man
# from the programs' own words: battle-lab's from its --help, with a
# section for each subcommand from `battle-lab help SUB`; skill-battle,
# which takes no arguments and so has no --help, from the usage that
# scripts/skill-battle-usage.sh prints for it.
#
#   scripts/man-pages.sh BATTLE_LAB OUTPUT_FOLDER
set -euo pipefail
lab=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The subcommands, as the help lists them: the lines between "Subcommands:"
# and the next empty line.
subcommands=$("$lab" --help | sed -n '/^Subcommands:/,/^$/p' | sed -n 's/^  \([a-z-]*\) .*/\1/p')
{
  echo "[SUBCOMMANDS]"
  for sub in $subcommands; do
    echo ".SS $sub"
    echo ".nf"
    # The first line is the summary; groff needs its backslashes doubled
    # and a leading dot or quote escaped.
    "$lab" help "$sub" | sed -e 's/\\/\\\\/g' -e 's/^\([.'\'']\)/\\\&\1/'
    echo ".fi"
  done
  echo "[SEE ALSO]"
  echo "skill-battle(1)"
} >"$work/battle-lab.h2m"
help2man --no-info --section=1 --name="look at battle logs and tournaments of skill-battle" \
  --include="$work/battle-lab.h2m" --output="$out/battle-lab.1" "$lab"

printf '[SEE ALSO]\nbattle-lab(1)\n' >"$work/skill-battle.h2m"
help2man --no-info --section=1 --name="play one match of the card game and write its log" \
  --include="$work/skill-battle.h2m" --version-string="$("$lab" --version | sed 's/^battle-lab //')" \
  --output="$out/skill-battle.1" "$here/skill-battle-usage.sh"
# help2man names the page after the program it ran.
sed -i 's/skill-battle-usage\\\?\.sh/skill-battle/g; s/SKILL-BATTLE-USAGE\\\?\.SH/SKILL-BATTLE/g' "$out/skill-battle.1"

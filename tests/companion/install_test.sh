#!/usr/bin/env bash
# cmake --install of a build puts both programs under the prefix, and, where
# help2man made them, their manual pages, whose battle-lab page holds every
# subcommand's help; the installed battle-lab runs and tells its version.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for program in skill-battle battle-lab; do
  [ -x "$prefix/bin/$program" ] || { echo "bin/$program is not installed" >&2; exit 1; }
done
version=$("$prefix/bin/battle-lab" --version)
[[ $version =~ ^battle-lab\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "--version says '$version'" >&2; exit 1; }

if ! grep -q '^BATTLE_HELP2MAN:FILEPATH=/' "$build/CMakeCache.txt"; then
  echo "programs installed; help2man was not found, so no manual pages"
  exit 0
fi
pages="$prefix/share/man/man1"
for page in skill-battle.1 battle-lab.1; do
  [ -s "$pages/$page" ] || { echo "share/man/man1/$page is not installed" >&2; exit 1; }
done
grep -q '^\.TH SKILL-BATTLE "1"' "$pages/skill-battle.1" || { echo "skill-battle.1 has no title" >&2; exit 1; }
for sub in $("$prefix/bin/battle-lab" --help | sed -n '/^Subcommands:/,/^$/p' | sed -n 's/^  \([a-z-]*\) .*/\1/p'); do
  grep -q "^\.SS $sub\$" "$pages/battle-lab.1" || { echo "battle-lab.1 has no section for $sub" >&2; exit 1; }
  grep -q "Usage: battle-lab $sub " "$pages/battle-lab.1" || { echo "battle-lab.1 lacks the help of $sub" >&2; exit 1; }
done
echo "both programs and their manual pages installed"

#!/usr/bin/env bash
# Checks that the includes of src/ run one way only, from a higher layer to a
# lower one. The engine's subsystems come first, catalogue < combatants <
# effects < battle, and the companion's rooms stand above them, each above
# the ones before it:
#
#   text < output < parallel < tournament < variants < logs < checks < pages
#   < commands
#
# A layer is a folder of src/ or, in the companion, a room inside
# src/companion/. A file that includes a higher layer, that sits in no known
# layer (the companion's own top folder holds only rooms), or whose header is
# included back by a file it includes (two files that use each other) is
# named and the check fails.
#
#   scripts/check-includes.sh [src folder]
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
layers=(catalogue combatants effects battle
        companion/text companion/output companion/parallel companion/tournament
        companion/variants companion/logs companion/checks companion/pages
        companion/commands)

rank() {
  local i
  for i in "${!layers[@]}"; do
    if [ "${layers[$i]}" = "$1" ]; then
      echo "$i"
      return
    fi
  done
  echo -1
}

# The layer of a path below src/: its folder, or companion/ROOM.
layerOf() {
  local path=$1 top=${1%%/*}
  if [ "$top" = companion ]; then
    local rest=${path#companion/}
    [ "$rest" = "${rest%%/*}" ] && { echo companion; return; }
    echo "companion/${rest%%/*}"
    return
  fi
  echo "$top"
}

includesOf() {
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"
}

failed=0
declare -A uses  # "file.cpp/h -> header" pairs, by the paths below src
while IFS= read -r -d '' file; do
  relative=${file#"$src"/}
  own=$(layerOf "$relative")
  own_rank=$(rank "$own")
  if [ "$own_rank" -lt 0 ]; then
    echo "$relative: in no known layer (${layers[*]})"
    failed=1
    continue
  fi
  while IFS= read -r included; do
    [ "${included%%/*}" = "$included" ] && continue  # a system header
    layer=$(layerOf "$included")
    layer_rank=$(rank "$layer")
    if [ "$layer_rank" -lt 0 ]; then
      if [ "${included%%/*}" = companion ] || [ -e "$src/$included" ]; then
        echo "$relative: includes $included, which is in no known layer"
        failed=1
      fi
      continue
    fi
    if [ "$layer_rank" -gt "$own_rank" ]; then
      echo "$relative: includes $included ($own may not include $layer)"
      failed=1
    fi
    uses["${relative%.*}|${included%.*}"]=1
  done < <(includesOf "$file")
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

# Two files use each other when each includes the other's header.
for pair in "${!uses[@]}"; do
  a=${pair%%|*}
  b=${pair#*|}
  [ "$a" = "$b" ] && continue
  if [ -n "${uses["$b|$a"]:-}" ] && [[ "$a" < "$b" ]]; then
    echo "$a and $b use each other"
    failed=1
  fi
done

if [ "$failed" -eq 0 ]; then
  echo "includes in $src run one way: ${layers[*]}"
fi
exit "$failed"

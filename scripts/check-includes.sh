#!/usr/bin/env bash
# Checks that the includes of src/ run one way only, from a higher subsystem
# to a lower one: catalogue < combatants < effects < battle < companion. A
# file that includes a higher subsystem, or sits in a folder of no known
# subsystem, is named and the check fails.
#
#   scripts/check-includes.sh [src folder]
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
layers=(catalogue combatants effects battle companion)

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

failed=0
while IFS= read -r -d '' file; do
  relative=${file#"$src"/}
  own=${relative%%/*}
  own_rank=$(rank "$own")
  if [ "$own_rank" -lt 0 ]; then
    echo "$relative: in no known subsystem (${layers[*]})"
    failed=1
    continue
  fi
  while IFS= read -r included; do
    layer=${included%%/*}
    [ "$layer" = "$included" ] && continue  # a file of the same folder, or a system header
    layer_rank=$(rank "$layer")
    [ "$layer_rank" -lt 0 ] && continue  # not one of ours
    if [ "$layer_rank" -gt "$own_rank" ]; then
      echo "$relative: includes $included ($own may not include $layer)"
      failed=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

if [ "$failed" -eq 0 ]; then
  echo "includes in $src run one way: ${layers[*]}"
fi
exit "$failed"

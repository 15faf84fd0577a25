#!/usr/bin/env bash
# Matches that racing spends on a roster whose best order is known (a filler
# that always fires first hides a strong skill), beside what playing every
# order the full --matches would take. Counts, not times.
# Usage: bench/order_racing.sh [BUILD_DIR] [MATCHES]   (default: build, 200)
set -euo pipefail
build=${1:-build}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat >"$dir/Skills.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<skills>
  <skill><shortname>弱</shortname><name>weak</name><speed>10</speed><damage>1</damage></skill>
  <skill><shortname>強</shortname><name>strong</name><speed>10</speed><damage>40</damage></skill>
  <skill><shortname>水</shortname><name>water</name><speed>5</speed><cure>1</cure></skill>
  <skill><shortname>火</shortname><name>fire</name><speed>5</speed><damage>2</damage></skill>
</skills>
XML
printf '3\n100 1 1 弱水火強 Alpha\n100 1 1 弱 Beta\n100 1 1 水弱 Gamma\n' | iconv -f UTF-8 -t CP932 >"$dir/chara.txt"
matches=${2:-200}
"$build/battle-lab" order --folder "$dir" --entry 1 -m $matches --seed 1 --budget 100000000 -q \
  --json "$dir/order.json" >/dev/null
python3 - "$dir/order.json" $matches <<'PY'
import json, sys
o = json.load(open(sys.argv[1]))["order"]
full = 4 * int(sys.argv[2]) * o["orders_tried"]
print(f"best {o['best_order']}  orders {o['orders_tried']}  racing {o['search_matches']} matches"
      f"  every order in full {full}  ratio {o['search_matches'] / full:.3f}")
PY

#!/usr/bin/env bash
# A tournament split into three shards run through GNU parallel, merged, is
# the unsharded run: the same JSON and the same table, byte for byte.
# Usage: parallel_shards.sh BATTLE_LAB EXAMPLES_DIR
set -euo pipefail
lab=$1
examples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$examples/Skills.xml" "$examples/chara.txt" "$work"
cd "$work"

tournament=(tournament --seed 4294967000 --matches 50 --quiet)
"$lab" "${tournament[@]}" --json whole.json >whole.txt
parallel --will-cite --halt now,fail=1 \
  "'$lab'" "${tournament[@]}" --shard {}/3 --json shard-{}.json '>' /dev/null ::: 1 2 3
"$lab" merge shard-1.json shard-2.json shard-3.json --json merged.json >merged.txt

cmp whole.json merged.json
cmp whole.txt merged.txt
# Each shard is a shard, and none is the whole.
for k in 1 2 3; do
  grep -q "\"shard\": \"$k/3\"" "shard-$k.json"
  if cmp -s "shard-$k.json" whole.json; then
    echo "shard $k/3 is the whole run" >&2
    exit 1
  fi
done
echo "three shards through GNU parallel merge into the whole run"

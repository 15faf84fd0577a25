#!/bin/sh
# A tournament spread over several machines with GNU parallel, then merged:
# the recipe of the README, as its test runs it. Run it in the folder of
# Skills.xml and chara.txt; every machine needs battle-lab on its PATH and
# rsync. LOGINS is parallel's --sshlogin list (":" is this machine):
#
#   scripts/shards-over-ssh.sh LOGINS SEED MATCHES SHARDS
#   scripts/shards-over-ssh.sh :,alpha,beta 42 100000 12
#
# Skills.xml and chara.txt go to each machine once, as --basefile, before
# its first shard starts, and are removed after its last one: every shard
# on a machine runs in the same login folder, so files sent with each job
# (--transferfile) and removed with it (--cleanup) would vanish under the
# shards still playing there. Each shard's JSON comes back (--return) and
# is removed there; merge then adds them up into tournament.json, the same
# bytes as the tournament played in one run.
set -eu
logins=$1
seed=$2
matches=$3
shards=$4

# Each shard's table is left out (>/dev/null): merge prints the whole one.
parallel --halt now,fail=1 --sshlogin "$logins" \
  --basefile Skills.xml --basefile chara.txt --return shard-{}.json --cleanup \
  battle-lab tournament --seed "$seed" --matches "$matches" --shard {}/"$shards" \
  --json shard-{}.json --quiet \
  ::: $(seq "$shards") >/dev/null
battle-lab merge $(seq -f 'shard-%g.json' "$shards") --json tournament.json

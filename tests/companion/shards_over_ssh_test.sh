#!/usr/bin/env bash
# The README's recipe for many machines, scripts/shards-over-ssh.sh, run as
# written over ssh: this machine (":") and two logins of their own, two
# users made for the test with a home each, as two machines would have
# (a shard's files land in its login's home). The test starts its own sshd
# on 127.0.0.1 with a host key, a client key and a configuration of its
# own, plays the tournament in twelve shards, merges them and compares the
# JSON with the one of the unsharded run, byte for byte; then it checks
# that every login played shards and that no file is left in the homes.
# It stops its sshd and removes the users when it ends. Skipped (exit 77)
# where it cannot make the users (not root) or sshd cannot start.
# Usage: shards_over_ssh_test.sh BATTLE_LAB SOURCE_DIR
set -euo pipefail
lab=$1
source_dir=$2
skip() {
  echo "skipped: $1"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "needs root to make the two logins (two users with a home each)"
for tool in /usr/sbin/sshd ssh ssh-keygen parallel rsync useradd; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup.sh installs it)"
done

work=$(mktemp -d)
users=()
stop() {
  if [ -s "$work/sshd.pid" ]; then kill "$(cat "$work/sshd.pid")" 2>/dev/null || true; fi
  for user in "${users[@]}"; do userdel --force "$user" 2>/dev/null || true; done
  rm -rf "$work"
}
trap stop EXIT
# The users reach the programs and their homes through this folder.
chmod 755 "$work"

# Two logins, each with its own home; "*" is no password, but (unlike the
# "!" of a new account) not a locked one, which sshd would refuse.
for side in a b; do
  user="blt$$$side"
  useradd --home-dir "$work/home-$side" --create-home --shell /bin/sh --password '*' "$user"
  users+=("$user")
done

# battle-lab as it is installed on each machine: on the logins' PATH.
mkdir "$work/bin"
cp "$lab" "$work/bin/battle-lab"
chmod 755 "$work/bin" "$work/bin/battle-lab"

ssh-keygen -q -t ed25519 -N '' -f "$work/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$work/client_key"
cp "$work/client_key.pub" "$work/authorized_keys"
# sshd as root needs its privilege separation folder, which the service
# would make.
mkdir -p /run/sshd

free_port() {
  local port
  for _ in $(seq 50); do
    port=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return
    fi
  done
  return 1
}

started=0
for _ in 1 2 3; do
  port=$(free_port) || break
  cat >"$work/sshd_config" <<CONFIG
ListenAddress 127.0.0.1
Port $port
HostKey $work/host_key
PidFile $work/sshd.pid
AuthorizedKeysFile $work/authorized_keys
AllowUsers ${users[*]}
StrictModes no
UsePAM no
PasswordAuthentication no
KbdInteractiveAuthentication no
MaxStartups 100
MaxSessions 100
SetEnv PATH=$work/bin:/usr/bin:/bin
CONFIG
  if /usr/sbin/sshd -f "$work/sshd_config" -E "$work/sshd.log"; then
    started=1
    break
  fi
done
[ "$started" -eq 1 ] || skip "sshd cannot start: $(tail -n 1 "$work/sshd.log" 2>/dev/null)"

cat >"$work/ssh_config" <<CONFIG
Host 127.0.0.1 localhost
  Port $port
  IdentityFile $work/client_key
  IdentitiesOnly yes
  BatchMode yes
  StrictHostKeyChecking no
  UserKnownHostsFile /dev/null
  GlobalKnownHostsFile /dev/null
  LogLevel ERROR
CONFIG
logins=":,${users[0]}@127.0.0.1,${users[1]}@localhost"
ready=0
for _ in $(seq 50); do
  if ssh -F "$work/ssh_config" "${users[0]}@127.0.0.1" true 2>/dev/null &&
     ssh -F "$work/ssh_config" "${users[1]}@localhost" true 2>/dev/null; then
    ready=1
    break
  fi
  sleep 0.1
done
[ "$ready" -eq 1 ] || { echo "sshd started but refuses the logins:" >&2; cat "$work/sshd.log" >&2; exit 1; }

# The folder the designer runs the recipe in.
mkdir "$work/roster"
cp "$source_dir/examples/Skills.xml" "$source_dir/examples/chara.txt" "$work/roster"
cd "$work/roster"
PATH="$work/bin:$PATH"
battle-lab tournament --seed 42 --matches 20000 --json whole.json --quiet >whole.txt

# parallel takes its ssh from PARALLEL_SSH and further options from
# PARALLEL: the recipe runs as written.
PARALLEL_SSH="ssh -F $work/ssh_config" PARALLEL="--joblog $work/joblog" \
  sh "$source_dir/scripts/shards-over-ssh.sh" "$logins" 42 20000 12 >merged.txt

cmp whole.json tournament.json
cmp whole.txt merged.txt
for login in : "${users[0]}@127.0.0.1" "${users[1]}@localhost"; do
  if ! awk -v login="$login" 'NR > 1 && $2 == login && $7 == 0 { found = 1 } END { exit !found }' \
      "$work/joblog"; then
    echo "no shard played on $login:" >&2
    cat "$work/joblog" >&2
    exit 1
  fi
done
for side in a b; do
  left=$(find "$work/home-$side" -mindepth 1 -not -name '.*' -print)
  if [ -n "$left" ]; then
    echo "left behind in a login's home: $left" >&2
    exit 1
  fi
done
echo "12 shards over : and two ssh logins merge into the unsharded tournament, byte for byte"

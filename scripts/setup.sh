#!/usr/bin/env bash
# Installs what building and testing need on Debian, if it is not there yet.
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config libxerces-c-dev libgtest-dev libbenchmark-dev
          clang libclang-rt-14-dev valgrind libc-bin
          libcli11-dev nlohmann-json3-dev libpng-dev chromium parallel nettle-dev
          help2man util-linux
          # GNU parallel's recipe over ssh: the test runs its own sshd, and
          # parallel copies files with rsync, which it does not pull in.
          openssh-server openssh-client rsync)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

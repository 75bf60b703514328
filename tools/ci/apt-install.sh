#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are not installed yet (as root or
# through sudo); does nothing, and needs no network, when they all are.
#   tools/ci/apt-install.sh PACKAGE...
set -euo pipefail

missing=()
for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
((${#missing[@]})) || exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
# Another apt run (a parallel CI script) holds the lock for a while: wait for it rather than fail.
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "${missing[@]}"

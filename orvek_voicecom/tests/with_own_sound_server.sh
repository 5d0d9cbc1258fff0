#!/usr/bin/env bash
# with_own_sound_server.sh SOUND_SERVER COMMAND...: runs the command against a
# sound server of its own, whose folder is passed as the command's last
# argument, so that the command may stop and start it.
set -euo pipefail
server=$1
shift
folder=$(mktemp -d)
trap '"$server" stop "$folder"; rm -rf "$folder"' EXIT
"$server" start "$folder"
eval "$("$server" env "$folder")"
"$@" "$folder"

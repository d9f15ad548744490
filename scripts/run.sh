#!/usr/bin/env bash
# Installs what is missing, builds VokTimer and starts it in the user's data folder, where it
# keeps voklog.txt. VOKTIMER_DIR chooses another folder.
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

cd "$source_dir"
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target VokTimer

data_dir="${VOKTIMER_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/voktimer}"
mkdir -p "$data_dir"
[[ -e "$data_dir/ReadMe.txt" ]] || cp "$source_dir/ReadMe.txt" "$data_dir/ReadMe.txt"
cd "$data_dir"
exec "$source_dir/build/default/app/VokTimer" "$@"

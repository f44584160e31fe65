#!/usr/bin/env bash
# shoot.sh BUILD OUTDIR [LANG...]: the main screens at 1080x1920 as PNGs in OUTDIR/<lang>/, for a
# pixel comparison of two builds (compare.sh). Default languages: English and Russian.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
out=$2
shift 2
langs=("$@")
[ ${#langs[@]} -gt 0 ] || langs=(English Russian)
for lang in "${langs[@]}"; do
  mkdir -p "$out/$lang"
  home=$(mktemp -d)
  (cd "$out/$lang" && SDL_AUDIODRIVER=dummy "$build/app/quizbox" --headless --data "$build/data" --seed 1 \
    --clock "2026-05-01 10:00:00" --home "$home" --lang "$lang" --config-host "" --screen 1080x1920 \
    --script "$here/main_screens.qbs" >log.txt) || { echo "shoot.sh: $lang failed, see $out/$lang/log.txt"; rm -rf "$home"; exit 1; }
  rm -rf "$home"
done

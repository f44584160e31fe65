#!/usr/bin/env bash
# compare.sh BEFORE AFTER: ImageMagick's count of differing pixels for every PNG shot by shoot.sh;
# exits 1 when any differs.
set -uo pipefail
status=0
for a in "$1"/*/*.png; do
  rel=${a#"$1"/}
  b="$2/$rel"
  if [ ! -f "$b" ]; then echo "$rel: missing"; status=1; continue; fi
  n=$(compare -metric AE "$a" "$b" null: 2>&1)
  echo "$rel: $n"
  [ "$n" = "0" ] || status=1
done
exit $status

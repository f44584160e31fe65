#!/usr/bin/env bash
# data_check.sh GAME DATA_DIR: the game refuses a missing, incomplete or foreign data folder with
# one line and status 3 before it opens, and starts on the real one.
set -u
game=$1; data=$2
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
fails=0
script=$work/quit.qbs
printf 'wait 0.1\n' >"$script"

# expect NAME STATUS PATTERN DATA_DIR
expect() {
  "$game" --headless --home "$work/home" --data "$4" --script "$script" >/dev/null 2>"$work/err"
  local got=$?
  if [ "$got" != "$2" ]; then echo "$1: exit status $got, expected $2"; cat "$work/err"; fails=1; return; fi
  if [ -n "$3" ] && ! grep -q -- "$3" "$work/err"; then echo "$1: standard error lacks: $3"; cat "$work/err"; fails=1; return; fi
  if [ "$2" != 0 ] && [ "$(wc -l <"$work/err")" != 1 ]; then echo "$1: more than one line:"; cat "$work/err"; fails=1; fi
}

expect missing 3 "no usable game data in $work/none (the folder does not exist); build it with \"cmake --build build/release --target qb_data\"" "$work/none"

mkdir -p "$work/partial"
cp "$data/category.txt" "$work/partial/"
expect incomplete 3 "languages.tsv is missing" "$work/partial"

first=$(awk 'NF { print $1; exit }' "$data/category.txt")
mkdir -p "$work/future/CategoryDic"
cp "$data/category.txt" "$data/languages.tsv" "$data/ui_texts.tsv" "$work/future/"
expect no_questions 3 "CategoryDic/en_$first) are missing" "$work/future"
printf 'hello' >"$work/future/CategoryDic/en_$first"
expect not_packed 3 "not a packed question file" "$work/future"
{ printf 'QBQZ\002\000\000\000'; printf 'x\n' | gzip -c; } >"$work/future/CategoryDic/en_$first"
expect newer_format 3 "format version 2, this game reads 1" "$work/future"

expect real_data 0 "" "$data"
exit $fails

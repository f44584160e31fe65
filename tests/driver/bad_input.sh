#!/usr/bin/env bash
# bad_input.sh -- command...: every bad command line or script line ends the run with status 2
# and a message naming the fault, before anything wraps, overflows or hangs.
set -u
shift  # the --
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() {  # check NAME PATTERN ARGS...  (the script, when there is one, is $work/s.qbs)
  local name=$1 pattern=$2; shift 2
  "$@" >/dev/null 2>"$work/err" </dev/null
  local got=$?
  if [ "$got" != 2 ] || ! grep -q -- "$pattern" "$work/err"; then
    echo "FAIL $name: status $got (want 2), message:"; cat "$work/err"; fail=1
  fi
}
script() {  # script NAME PATTERN LINE...
  local name=$1 pattern=$2; shift 2
  printf '%s\n' "$@" >"$work/s.qbs"
  check "$name" "$pattern" "${CMD[@]}" --home "$work/home" --script "$work/s.qbs"
}
CMD=("$@")
check "negative seed" "--seed must be a whole number" "${CMD[@]}" --seed -1 --script "$work"
check "seed too big" "--seed must be a whole number" "${CMD[@]}" --seed 99999999999999999999 --script "$work"
check "script is a folder" "is a folder" "${CMD[@]}" --script "$work"
script "int too big" "int out of range" "store set K int 99999999999"
script "int too small" "int out of range" "store set K int -2147483649"
script "clock overflow" "out of range" "clock +1e300"
script "wait overflow" "out of range" "wait 1e300"
script "frames overflow" "out of range" "frames 1e19"
script "fractional frames" "whole number" "frames 2.5"
script "release alone" "release without press" "release"
exit $fail

#!/usr/bin/env bash
# run_scenario.sh [options] -- quizbox-command...
#   --server BIN ROOT "ARGS"   start a content server on a free loopback port first; @HOST@ in the
#                              command becomes its address
#   --fresh DIR                start from an empty private storage folder
#   --put SRC DEST             copy a fixture file into place before the run
# @EMPTY@ stands for an empty argument (CMake drops empty ones).
#   --status N                 the exit status the run must end with (default 0)
# Prints the game's output when the run ends otherwise.
set -u
server=""; root=""; sargs=""; want=0
while [ $# -gt 0 ]; do
  case "$1" in
    --server) server=$2; root=$3; sargs=$4; [ "$sargs" = "@EMPTY@" ] && sargs=""; shift 4 ;;
    --fresh) rm -rf "$2"; mkdir -p "$2"; shift 2 ;;
    --put) mkdir -p "$(dirname "$3")"; cp "$2" "$3"; shift 3 ;;
    --status) want=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "run_scenario.sh: unknown option $1"; exit 2 ;;
  esac
done
work=$(mktemp -d)
spid=""
cleanup() { [ -n "$spid" ] && kill "$spid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
host=""
if [ -n "$server" ]; then
  # shellcheck disable=SC2086
  "$server" --root "$root" --port 0 $sargs >"$work/server.log" 2>&1 &
  spid=$!
  for _ in $(seq 1 100); do
    host=$(sed -n 's/.*listening on \(http:\/\/[^ ]*\).*/\1/p' "$work/server.log" | head -1)
    [ -n "$host" ] && break
    sleep 0.1
  done
  if [ -z "$host" ]; then echo "content server did not start"; cat "$work/server.log"; exit 1; fi
fi
cmd=()
for a in "$@"; do
  if [ "$a" = "@EMPTY@" ]; then cmd+=(""); else cmd+=("${a//@HOST@/$host}"); fi
done
"${cmd[@]}" >"$work/out.txt" 2>"$work/err.txt"
got=$?
if [ "$got" != "$want" ]; then
  echo "exit status $got, expected $want"
  cat "$work/err.txt"
  echo "---- last output lines"
  tail -n 60 "$work/out.txt"
  exit 1
fi
exit 0

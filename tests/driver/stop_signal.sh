#!/usr/bin/env bash
# stop_signal.sh -- command...: SIGTERM and SIGINT end a run at the next frame with the store
# flushed, whether it plays a script (after a screenshot too) or runs headless without one.
set -u
shift
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail=0
printf '%s\n' "store set Flushed int 7" "screenshot $work/shot.png" "wait 0.1" "until-log never-logged 600" >"$work/s.qbs"
# The screenshot file tells when the run is under way.
for sig in TERM INT; do
  rm -rf "$work/home"
  "$@" --pace real --home "$work/home" --script "$work/s.qbs" >"$work/out" 2>"$work/err" &
  pid=$!
  for _ in $(seq 1 100); do [ -s "$work/shot.png" ] && break; sleep 0.1; done
  sleep 0.3
  kill -"$sig" "$pid"
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL script after screenshot: still running 10 s after SIG$sig"; fail=1; kill -9 "$pid"; wait "$pid"; pid=""
    continue
  fi
  wait "$pid"; got=$?; pid=""
  want=$([ $sig = TERM ] && echo 143 || echo 130)
  if [ "$got" != "$want" ]; then echo "FAIL script after screenshot: SIG$sig gave status $got, want $want"; fail=1; fi
  rm -f "$work/shot.png"
  printf '%s\n' "expect store Flushed 7" >"$work/check.qbs"
  if ! "$@" --home "$work/home" --script "$work/check.qbs" >/dev/null 2>"$work/err2"; then
    echo "FAIL script after screenshot, SIG$sig: the store was not flushed"; cat "$work/err2"; fail=1
  fi
done
# Headless without a script: nothing reads events at all.
"$@" --home "$work/home2" >"$work/out" 2>"$work/err" &
pid=$!
sleep 1
kill -TERM "$pid"
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "FAIL headless loop: still running after SIGTERM"; fail=1; kill -9 "$pid"; fi
wait "$pid" 2>/dev/null; pid=""
exit $fail

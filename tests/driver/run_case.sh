#!/usr/bin/env bash
# run_case.sh EXPECTED_STATUS STDERR_PATTERN -- command...: checks a driver run's exit status and message.
set -u
want=$1; pattern=$2; shift 3
err=$(mktemp)
"$@" >/dev/null 2>"$err"
got=$?
if [ "$got" != "$want" ]; then
  echo "exit status $got, expected $want"; cat "$err"; rm -f "$err"; exit 1
fi
if [ -n "$pattern" ] && ! grep -q -- "$pattern" "$err"; then
  echo "standard error lacks: $pattern"; cat "$err"; rm -f "$err"; exit 1
fi
rm -f "$err"

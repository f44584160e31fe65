#!/usr/bin/env bash
# ads_bad_file.sh QUIZBOX DATA
# Each bad ads file stops the start with status 2 and a line naming the bad member.
set -u
game=$1; data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
cases=(
  '{"first": {"rewarded": {"fill": ["ok", "maybe"]}}}|ads.first.rewarded.fill[1]'
  '{"second": {"banner": {"latency": -1}}}|ads.second.banner.latency'
  '{"consent": {"status": "perhaps"}}|ads.consent.status'
  '{"first": {"interstitial": {"show": "sometimes"}}}|ads.first.interstitial.show'
  '{"first": {"currency": "dollars"}}|ads.first.currency'
  '{"frist": {}}|ads.frist'
  '[1, 2]|ads'
  '{"first": |not valid JSON'
)
for c in "${cases[@]}"; do
  IFS='|' read -r text key <<<"$c"
  printf '%s\n' "$text" >"$work/ads.json"
  "$game" --headless --data "$data" --home "$work/home" --ads "$work/ads.json" --script - </dev/null \
    >"$work/out" 2>"$work/err"
  status=$?
  if [ "$status" != 2 ]; then echo "$text: exit status $status, expected 2"; fail=1; fi
  if ! grep -qF -- "$key" "$work/err"; then echo "$text: the error does not name $key:"; cat "$work/err"; fail=1; fi
done
"$game" --headless --data "$data" --home "$work/home" --ads "$work/missing.json" --script - </dev/null >/dev/null 2>"$work/err"
[ $? = 2 ] && grep -q "cannot read" "$work/err" || { echo "a missing ads file is not refused"; fail=1; }
exit $fail

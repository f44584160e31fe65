#!/usr/bin/env bash
# ads_consent.sh GAME-COMMAND...
# The consent flow at start, once per answer of the consent service: the flags reported with the
# event "consent", in order, and that no ad is requested before the answer allows it.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
script="$work/wait.qbs"
printf 'wait 8\nquit\n' >"$script"

# name | consent behaviour | flags expected, in order | "ads" when ads load, "none" when they never do
cases=(
  'not_required|{"status":"not_required","latency":1}|gathered_or_not_required|ads'
  'accepted|{"status":"required","form_answer":"accept","latency":1}|load_and_show_consent,show_consent_success|ads'
  'refused|{"status":"required","form_answer":"refuse","latency":1}|load_and_show_consent,show_consent_success|ads'
  'update_error|{"status":"required","update_error":"network down","latency":1}|update_consent_error|none'
  'form_error|{"status":"required","form_error":"form unavailable","latency":1}|load_and_show_consent,show_consent_error|none'
)
for c in "${cases[@]}"; do
  IFS='|' read -r name consent flags loads <<<"$c"
  home="$work/home_$name"
  mkdir -p "$home"
  printf '{"consent": %s, "first": {"app_open": {"fill": ["fail"]}}}\n' "$consent" >"$work/$name.json"
  "$@" --home "$home" --ads "$work/$name.json" --events "$work/$name.events" --script "$script" \
    >"$work/$name.out" 2>"$work/$name.err"
  status=$?
  if [ "$status" != 0 ]; then
    echo "$name: exit status $status"; cat "$work/$name.err"; fail=1; continue
  fi
  got=$(grep '"event":"consent"' "$work/$name.events" | sed 's/.*"flag":"\([a-z_]*\)".*/\1/' | paste -sd, -)
  if [ "$got" != "$flags" ]; then echo "$name: flags \"$got\", expected \"$flags\""; fail=1; fi
  # Nothing loads before the answer: the first ad load comes after the last consent line.
  answer=$(grep -n '<Consent>' "$work/$name.out" | tail -1 | cut -d: -f1)
  first_load=$(grep -n 'Interstitial ad loaded\|Rewarded ad loaded\|banner ad loaded\|Applovin>Full loaded\|<<OpenAds>>Failed to load\|<<OpenAds>>Ad loaded' "$work/$name.out" | head -1 | cut -d: -f1)
  if [ "$loads" = ads ]; then
    if [ -z "$first_load" ] || [ "$first_load" -lt "$answer" ]; then
      echo "$name: ads should load, and only after the consent answer (answer line $answer, first load line ${first_load:-none})"; fail=1
    fi
  elif [ -n "$first_load" ]; then
    echo "$name: an ad loaded although consent does not allow ads"; fail=1
  fi
  if [ "$name" = refused ] && ! grep -q '<Consent> ads are served without personal data' "$work/$name.out"; then
    echo "refused: ads are not marked as served without personal data"; fail=1
  fi
done
exit $fail

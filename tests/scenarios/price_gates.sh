#!/usr/bin/env bash
# price_gates.sh quizbox-command...
# Every price gate of the game at one short of the price, the price, and one over: Play, Next,
# try again and the wheel's re-spin cost play_coins / roll_coins coins (10), the paid continue
# continue_coins energy (20). At the price and above the gate pays and goes on; below it refuses
# and nothing is spent, and the shop opens on the offer the gate lacks (Next alone does nothing). One
# generated scenario a case, played through the real game.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A player past the tutorials (guide_tutorials.qbs plays them).
returning='store set Guide_Roll_Step int 3
store set Guide_Step int 5
store set StartVersion string 1.0.0
store set InitSetCoins int 1
store set Date string "2026-05-01 09:00:00"
store set "Total Coin" int 100
until-log "Scene activated: Start" 12
until-visible playbtn 3
wait 1'
to_wheel="$returning
tap playbtn
until-log \"Scene activated: Game\" 5
until-visible RollingPanel 3
wait 2.2"
to_question="$to_wheel
tap RollingItem0
until-log \"is Start\" 3"

# gate <name> <price> <store key> <steps to the gate> <the tap> <expect when paid> <expect when refused>
gate() {
  local name=$1 price=$2 key=$3 before=$4 tap=$5 paid=$6 refused=$7
  shift 7  # the rest is the game command
  for have in $((price - 1)) $price $((price + 1)); do
    local script="$work/${name}_$have.qbs" left=$have after=$refused
    if [ "$have" -ge "$price" ]; then left=$((have - price)); after=$paid; fi
    printf '%s\nstore set "%s" int %d\ntap %s\nwait 0.5\nexpect store "%s" %d\nexpect %s\nquit\n' \
      "$before" "$key" "$have" "$tap" "$key" "$left" "$after" >"$script"
    mkdir -p "$work/home_${name}_$have"
    if ! out=$("$@" --home "$work/home_${name}_$have" --script "$script" 2>&1); then
      echo "FAIL: $name with $have (price $price)"
      echo "$out" | tail -15
      failed=1
    else
      echo "ok: $name with $have"
    fi
  done
}

failed=0
gate Play 10 "Total Coin" "$returning" playbtn "visible CutAnim" "visible shop1" "$@"
gate Rerolling 10 "Total Coin" "$to_wheel" Rerolling "visible RollingPanel" "visible shop1" "$@"
gate TryAgain 10 "Total Coin" "$to_question
answer wrong
until-log \"Open Fail\" 3
wait 0.4
tap GiveUp
wait 0.6" TryAgain "visible RollingPanel" "visible shop1" "$@"
gate Next 10 "Total Coin" "$to_question
answer right
until-log \"is Start\" 3
answer right
until-log \"is Start\" 3
answer right
until-visible PassBox 5
wait 1
tap PassBox
until-visible Next 8
wait 0.5" Next "visible RollingPanel" "visible Next" "$@"
gate RelifeByEnergy 20 Energy "$to_question
answer wrong
until-log \"Open Fail\" 3
wait 0.4
tap Relife
wait 0.4
until-log \"is Start\" 3
answer wrong
until-log \"Open Fail\" 3
wait 0.4" RelifeByEnergy "hidden FailPanel" "visible shop2" "$@"
exit $failed

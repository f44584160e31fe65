#!/usr/bin/env bash
# figures.sh BUILD: whole-process figures of a Release build, each beside its goal. Everything it
# writes stays under BUILD/bench/work. Exit status 1 when a figure misses its goal.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "$1" && pwd)
game="$build/app/quizbox"
work="$build/bench/work/figures"
rm -rf "$work"
mkdir -p "$work"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
runs=${QB_BENCH_RUNS:-5}
status=0

median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
# figure NAME VALUE UNIT GOAL-OP GOAL
figure() {
  local ok
  ok=$(awk -v v="$2" -v g="$5" -v op="$4" 'BEGIN {print (op == ">=" ? v >= g : v <= g) ? "ok" : "MISSED"}')
  printf '%-44s %12s %-8s goal %s %s  %s\n' "$1" "$2" "$3" "$4" "$5" "$ok"
  [ "$ok" = ok ] || status=1
}
play() {  # play SCRIPT [ARGS...]: one fresh run, headless, fixed seed and clock
  local script=$1
  shift
  local home
  home=$(mktemp -d "$work/home.XXXXXX")
  "$game" --headless --data "$build/data" --seed 1 --clock "2026-05-01 10:00:00" --home "$home" --lang English \
    --config-host "" --script "$script" "$@"
  local rc=$?
  rm -rf "$home"
  return $rc
}

# Speed of the full loop: virtual seconds per wall second of the run itself (the start is apart).
# One run first, not counted, so the page cache and the CPU clock are warm for all the others.
play "$root/tests/scenarios/full_loop.qbs" >/dev/null 2>&1
for _ in $(seq "$runs"); do
  play "$root/tests/scenarios/full_loop.qbs" --timing 2>&1 >/dev/null | sed -n 's/^timing: .*, \([0-9.]*\) virtual s in \([0-9.]*\) s$/\1 \2/p' |
    awk '{printf "%.0f\n", $1 / $2}'
done >"$work/speed"
figure "headless full loop (virtual s per wall s)" "$(median <"$work/speed")" "x" ">=" 1000

# Cold start: a fresh process to its first frame, as wall time of a run of one frame.
printf 'frames 1\nquit\n' >"$work/one_frame.qbs"
for _ in $(seq "$runs"); do
  s=$(date +%s%N)
  play "$work/one_frame.qbs" >/dev/null 2>&1
  e=$(date +%s%N)
  echo $(((e - s) / 1000000))
done >"$work/start"
figure "cold start to the first frame" "$(median <"$work/start")" "ms" "<=" 100

# Peak memory (maximum resident set), headless full loop and the main screens' screenshots.
for _ in $(seq "$runs"); do
  /usr/bin/time -f "%M" -o "$work/rss" bash -c "$(declare -f play); game='$game' build='$build' work='$work' \
    play '$root/tests/scenarios/full_loop.qbs' >/dev/null 2>&1"
  awk '{printf "%.1f\n", $1 / 1024}' "$work/rss"
done >"$work/mem"
figure "peak memory, headless full loop" "$(median <"$work/mem")" "MiB" "<=" 40
for _ in $(seq "$runs"); do
  /usr/bin/time -f "%M" -o "$work/rss" "$here/screens/shoot.sh" "$build" "$work/shots" English >/dev/null 2>&1
  awk '{printf "%.1f\n", $1 / 1024}' "$work/rss"
done >"$work/memshots"
figure "peak memory, main screens at 1080x1920" "$(median <"$work/memshots")" "MiB" "<=" 100

# Packed data, every file of the data folder.
bytes=$(find "$build/data" -type f -printf '%s\n' | awk '{s += $1} END {print s}')
figure "packed data" "$(awk -v b="$bytes" 'BEGIN {printf "%.2f", b / 1e6}')" "MB" "<=" 10
exit $status

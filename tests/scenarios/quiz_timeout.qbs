# Nobody answers: the clock shows 30 for its first second, counts down to 0, the time-up caption
# drops in with the right option revealed and the fail panel is asked for 2 s later.
# This player is past the tutorials (guide_*.qbs play them).
store set Guide_Roll_Step int 3
store set Guide_Step int 5
until-log "Scene activated: Game" 20
until-visible RollingPanel 1
wait 2.2
tap RollingItem0
wait 1.4
expect text Clock 30
wait 0.2
expect text Clock 29
wait 26.1
expect text Clock 3
wait 2.9
expect text Clock 0
expect visible failText
expect no-log "isWin"
expect no-log "Open Fail"
wait 2.1
expect log "Open Fail"
quit

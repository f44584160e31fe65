# Taps while the options are still growing in are refused; the first tap after the reveal counts.
# This player is past the tutorials (guide_*.qbs play them).
store set Guide_Roll_Step int 3
store set Guide_Step int 5
until-log "Scene activated: Game" 20
until-visible RollingPanel 1
wait 2.2
tap RollingItem0
wait 0.42
answer wrong
answer right
expect no-log "isWin"
expect no-log "is Start"
until-log "is Start" 1
answer right
expect log "isWin : True"
quit

# From level 4 the first give-up of a fresh install passes the give-up gate: with the default
# placement the interstitial is asked for at once and the give-up time restarts.
# This player is past the tutorials (guide_*.qbs play them).
store set Guide_Roll_Step int 3
store set Guide_Step int 5
store set PlayingLevel int 4
until-log "Scene activated: Game" 20
until-visible RollingPanel 1
expect text title "Level 4"
wait 2.2
tap RollingItem0
until-log "is Start" 1
answer wrong
until-log "Open Fail" 3
wait 0.4
expect no-log "<Admob interdelay>"
tap GiveUp
frames 1
expect log "<Admob interdelay>nodelay ad : 0"
expect log "play anim"
quit

# An optional update: the reminder shows on the first entry to the home screen only; coming back
# from the quiz through the pause panel does not show it again.
# This player is past the tutorials (guide_*.qbs play them).
store set Guide_Roll_Step int 3
store set Guide_Step int 5
store set StartVersion string 1.0.0
store set InitSetCoins int 1
store set "Total Coin" int 50
store set PlayingLevel int 7
until-log "Scene activated: Start" 12
wait 1
expect visible UpdatePanel
expect visible closebtn
tap closebtn
wait 0.5
expect hidden UpdatePanel
tap playbtn
until-log "Scene activated: Game" 2
until-visible RollingPanel 2
wait 2.2
tap RollingItem0
until-log "is Start" 3
key back
wait 0.5
tap PauseHome
until-log "Scene activated: Start" 3
wait 1.5
expect hidden UpdatePanel
expect store updateremindtimes 1
quit

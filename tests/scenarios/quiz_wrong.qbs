# A wrong answer: the right option is revealed beside the wrong one, and the fail panel is
# asked for 2 s later; further taps do nothing.
# This player is past the tutorials (guide_*.qbs play them).
store set Guide_Roll_Step int 3
store set Guide_Step int 5
until-log "Scene activated: Game" 20
until-visible RollingPanel 1
wait 2.2
tap RollingItem0
until-log "is Start" 1
answer wrong
expect log "isWin : False"
expect log RED
expect hidden Clock
# The right option is still on screen (tapping it is refused: the question is answered).
answer right
expect no-log "isWin : True"
wait 1.8
expect no-log "Open Fail"
wait 0.3
expect log "Open Fail"
expect store Geography_Point 0
expect store PlayingLevel 1
quit

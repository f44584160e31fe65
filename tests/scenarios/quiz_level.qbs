# A new player's first level: the wheel deals three categories, a tap on the first slot after
# the spin starts the level, three right answers clear it.
# This player is past the tutorials (guide_*.qbs play them).
store set Guide_Roll_Step int 3
store set Guide_Step int 5
until-log "Scene activated: Game" 20
until-visible RollingPanel 1
expect text title "Level 1"
expect text tapCategoryText "Tap a category to start a game!"
expect text nextCategory "<color=#9E17A4>History</color> will be unlocked in level 3"
# During the spin the slots refuse taps.
wait 1
tap RollingItem0
expect no-log Onclick
wait 1.2
# The seed deals Geography first.
expect text Name Geography
tap RollingItem0
expect log Onclick
wait 0.5
expect hidden RollingPanel
expect store Geography_Index 1
expect text questionJindu "1 / 3"
until-log "is Start" 1
answer right
expect log "isWin : True"
expect store Geography_Point 1
until-log "is Start" 3
expect text questionJindu "2 / 3"
answer right
until-log "is Start" 3
expect text questionJindu "3 / 3"
expect store PlayingLevel 1
answer right
wait 0.7
expect store PlayingLevel 2
expect store Geography_Point 3
expect store Geography_Rank 0
expect store Geography_Index 3
expect no-log "Open Fail"
quit

# Giving up: the try-again / home buttons replace the options; try again pays the level price
# and spins the wheel again for the same level; home leaves for the home screen.
# This player is past the tutorials (guide_*.qbs play them).
store set Guide_Roll_Step int 3
store set Guide_Step int 5
until-log "Scene activated: Game" 20
until-visible RollingPanel 1
wait 2.2
tap RollingItem0
until-log "is Start" 1
answer wrong
until-log "Open Fail" 3
wait 0.4
tap GiveUp
wait 0.6
expect hidden FailPanel
expect visible TryAgain
expect visible Home
expect hidden deleteBtn
expect hidden Option0
# A new player (level 1) sees no interstitial here.
expect no-log "<Admob interdelay>"
expect store "Total Coin" 200
tap TryAgain
expect store "Total Coin" 190
expect hidden TryAgain
expect visible RollingPanel
expect visible deleteBtn
expect store PlayingLevel 1
expect text title "Level 1"
wait 2.2
tap RollingItem0
until-log "is Start" 1
expect text questionJindu "1 / 3"
answer wrong
until-log "Open Fail" 3
wait 0.4
tap GiveUp
wait 0.6
tap Home
until-log "Scene activated: Start" 10
expect scene Start
quit

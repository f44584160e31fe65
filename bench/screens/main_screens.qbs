# The main screens for a before/after comparison (bench/screens/shoot.sh): home, the wheel, a quiz
# question with a picture and one without, the success panel and the fail panel.
store set Guide_Roll_Step int 3
store set Guide_Step int 5
store set StartVersion string 1.0.0
store set InitSetCoins int 1
store set Date string "2026-05-01 09:00:00"
store set "Total Coin" int 100
until-log "Scene activated: Start" 12
until-visible playbtn 3
wait 1
screenshot home.png
tap playbtn
until-log "Scene activated: Game" 5
until-visible RollingPanel 3
wait 2.2
screenshot wheel.png
tap RollingItem0
until-log "is Start" 3
wait 0.5
screenshot quiz1.png
answer right
until-log "is Start" 3
wait 0.5
screenshot quiz2.png
answer right
until-log "is Start" 3
wait 0.5
screenshot quiz3.png
answer right
until-visible PassBox 5
wait 1
screenshot success.png
tap PassBox
until-visible Next 8
tap Next
until-visible RollingPanel 3
wait 2.2
tap RollingItem1
until-log "is Start" 3
wait 0.5
screenshot quiz4.png
answer wrong
until-log "Open Fail" 3
wait 0.6
screenshot fail.png
quit

# Every scene as a player first meets it: all its art found, every tap target inside the canvas.
# A player past the tutorials (guide_tutorials.qbs plays them).
store set Guide_Roll_Step int 3
store set Guide_Step int 5
store set StartVersion string 1.0.0
store set InitSetCoins int 1
# Today's daily box was already opened.
store set Date string "2026-05-01 09:00:00"
store set "Total Coin" int 100
wait 1
lint
until-log "Scene activated: Start" 12
until-visible playbtn 3
wait 1.5
lint
tap SettingsButton
until-visible SettingPanel 2
wait 0.6
lint
tap SettingClose
wait 0.6
tap CoinPanel
until-visible ShoppingPanel 2
wait 0.6
lint
tap ClosePanel
wait 0.6
tap expertbtn
until-log "Scene activated: Expert" 5
wait 1
lint
tap Back
until-log "Scene activated: Start" 5
until-visible playbtn 3
wait 1.5
tap playbtn
until-log "Scene activated: Game" 5
until-visible RollingPanel 3
wait 2.2
lint
tap RollingItem0
until-log "is Start" 3
wait 0.5
lint
answer wrong
until-log "Open Fail" 3
wait 0.5
lint
quit

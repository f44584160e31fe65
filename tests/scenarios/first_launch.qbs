# Play it with --lang German on an empty --home (the caption is German).
# A brand-new player on a German phone, offline: the loading screen fills in German, lasts at
# least 6 s, then the quiz opens with the starting purse granted once.
frames 2
expect scene Loading
expect visible fillbar
expect visible loadProgress
wait 2
expect text loadProgress "Wird geladen...39%"
wait 3.8
# 5.8 s in: the bar is not done, whatever the data loading did meanwhile.
expect scene Loading
expect no-log "Scene activated: Game"
until-log "Scene activated: Game" 1
expect scene Game
expect log "got local json file"
expect store InitSetCoins 1
expect store "Total Coin" 200
expect store Energy 200
expect store Fame 0
expect store Language de
expect store StartVersion 1.0.0
quit

# One coin short of a level: Play changes nothing the player can see and spends nothing.
store set StartVersion string 1.0.0
store set InitSetCoins int 1
store set "Total Coin" int 9
until-log "Scene activated: Start" 12
wait 1.5
tap playbtn
wait 2
expect scene Start
expect store "Total Coin" 9
expect no-log "start loading"
expect hidden CurtainMask
quit

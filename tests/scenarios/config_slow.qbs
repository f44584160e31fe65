# The host takes longer than 3 s: the loader gives up at 3 s of game time and uses the packed copy.
wait 2.9
expect no-log "download timeout"
expect no-log "got local json file"
until-log "download timeout" 0.5
expect log "got local json file"
expect no-log "download completed"
until-log "Scene activated: Game" 10
expect store "Total Coin" 200
quit

# A non-200 answer is not stored; the packed copy applies.
until-log "got local json file" 3
expect no-log "download completed"
expect no-log "download timeout"
until-log "Scene activated: Game" 10
expect store "Total Coin" 200
quit

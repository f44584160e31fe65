# The configuration host answers at once: the fresh copy is stored and applied (its starting
# purse is 500 coins and 300 energy, the packed one 200 and 200).
until-log "download completed" 3
until-log "got online json file" 1
expect no-log "download timeout"
until-log "Scene activated: Game" 10
expect store "Total Coin" 500
expect store Energy 300
quit

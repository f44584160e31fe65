# The host sends a JSON object nested far too deep: it is refused before it is saved or logged,
# and the packed configuration is used.
until-log "download completed" 3
expect log "is refused: it nests deeper than 32 levels; keeping the previous copy"
until-log "got local json file" 1
until-log "Scene activated: Game" 10
quit

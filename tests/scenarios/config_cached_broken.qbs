# A stored copy that does not parse: every default stays and loading completes.
until-log "got online json file" 3
expect log "the configuration is not a JSON object; keeping the defaults"
until-log "Scene activated: Game" 10
expect store "Total Coin" 200
expect store Energy 200
quit

# Run after config_online in the same storage: the host now sends a body that is not JSON. The
# copy downloaded before stays in force (its play_coins is 15).
until-log "download completed" 3
expect log "downloaded configuration is not a JSON object; keeping the previous copy"
until-log "got online json file" 1
expect log "prices in force: play_coins=15"
until-log "Scene activated: Start" 10
quit

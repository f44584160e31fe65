# A phone in a language the game does not carry gets English.
frames 2
wait 1
expect text loadProgress "Loading...19%"
until-log "Scene activated: Game" 10
expect store Language en
expect no-log "<<OpenAds>>Show ad not ready"
quit

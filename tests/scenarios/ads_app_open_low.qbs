# Below the configured level the app-open ad is loaded but never shown.
store set StartVersion string 1.0.0
store set InitSetCoins int 1
store set PlayingLevel int 3
until-log "Scene activated: Start" 12
expect log "<<OpenAds>>Ad loaded"
expect no-log "<<OpenAds>>Show ads"
expect hidden AdOverlay
quit

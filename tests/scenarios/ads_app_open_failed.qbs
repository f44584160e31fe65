# An app-open ad that fails to present lets the home screen open at once.
store set StartVersion string 1.0.0
store set InitSetCoins int 1
store set PlayingLevel int 7
until-log "<<OpenAds>>Show ads" 12
until-log "<<OpenAds>>Failed to present the ad (reason: " 1
until-log "Scene activated: Start" 1
expect hidden AdOverlay
quit

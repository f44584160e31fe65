# An app-open ad that never closes holds the home screen for 10 s at most; the player can still
# close it afterwards.
store set StartVersion string 1.0.0
store set InitSetCoins int 1
store set PlayingLevel int 7
until-log "<<OpenAds>>Show ads" 12
wait 9.5
expect no-log "Scene activated: Start"
until-log "Scene activated: Start" 1
expect log "<<OpenAds>>no close or failure 10 s after the show"
expect visible AdClose
tap AdClose
wait 0.5
expect hidden AdOverlay
expect scene Start
quit

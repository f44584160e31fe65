# A cold start past the first levels: the app-open ad stands in front of the home screen, which
# waits behind it until the player closes the ad.
store set StartVersion string 1.0.0
store set InitSetCoins int 1
store set PlayingLevel int 7
until-log "<<OpenAds>>Show ads" 12
until-visible AdOverlay 1
expect text AdSource "AdMob · app-open"
expect visible AdClose
wait 3
expect no-log "Scene activated: Start"
tap AdClose
until-log "Scene activated: Start" 2
expect log "<<OpenAds>>Closed app open ad"
expect log "<Admob Firebase>[AdmobMedia][open][USD][0.002]"
expect hidden AdOverlay
quit

# A cleared level past the pacing threshold: the between-level interstitial covers the game, and
# once it is closed the success panel goes on as ever, with no pause ad for the ad's own return.
store set Guide_Roll_Step int 3
store set Guide_Step int 5
until-log "Scene activated: Game" 20
store set PlayingLevel int 31
until-visible RollingPanel 1
wait 2.2
tap RollingItem0
until-log "is Start" 3
answer right
until-log "is Start" 3
answer right
until-log "is Start" 3
answer right
until-log "ShowInterAd" 5
until-visible AdOverlay 2
expect text AdSource "AdMob · interstitial"
expect visible AdClose
tap AdClose
wait 0.5
expect hidden AdOverlay
expect log "<Admob Mediation>: Interstitial dismissed"
until-visible SuccessPanel 5
until-visible PassBox 3
tap PassBox
until-visible Next 8
expect no-log "Ad overlay: MAX"
quit

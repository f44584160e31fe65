# A rewarded video from the success panel: the test ad covers the game with its countdown, the
# close control comes only when the countdown is over, and closing it pays the energy.
store set Guide_Roll_Step int 3
store set Guide_Step int 5
until-log "Scene activated: Game" 20
store set PlayingLevel int 4
until-visible RollingPanel 1
wait 2.2
tap RollingItem0
until-log "is Start" 3
answer right
until-log "is Start" 3
answer right
until-log "is Start" 3
answer right
until-visible SuccessPanel 5
until-visible WacthAds 3
expect store Energy 200
tap WacthAds
until-visible AdOverlay 2
expect text AdTitle "Test ad"
expect text AdSource "AdMob · rewarded"
expect visible AdCountdown
expect hidden AdClose
wait 1
expect hidden AdClose
until-visible AdClose 6
expect hidden AdCountdown
tap AdClose
until-log "# On Video End #" 2
wait 1
expect hidden AdOverlay
expect store Energy 220
quit

# A rewarded video closed before its countdown ends, from the quiz screen's video button: the
# question clock stands still behind the ad and runs on after it, nothing is paid, and the next
# video is asked for.
store set Guide_Roll_Step int 3
store set Guide_Step int 5
until-log "Scene activated: Game" 20
store set PlayingLevel int 4
until-visible RollingPanel 1
wait 2.2
tap RollingItem0
until-log "is Start" 3
until-visible adbtn 3
wait 3
expect text Clock 27
expect store Energy 200
tap adbtn
until-visible AdOverlay 2
expect visible AdCountdown
expect visible AdClose
wait 3
expect text Clock 27
tap AdClose
wait 1
expect hidden AdOverlay
expect log "Ad overlay closed before the end"
expect no-log "# On Video End #"
expect store Energy 200
wait 1.5
expect text Clock 25
until-log "<Admob Mediation>: Rewarded ad loaded" 3
quit

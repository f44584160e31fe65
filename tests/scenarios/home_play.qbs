# A returning player with exactly the price of a level: the intro brings Play and Expert in, Back
# asks before quitting, and Play leaves 0 coins and opens the quiz behind the curtain.
store set StartVersion string 1.0.0
store set InitSetCoins int 1
# Today's daily box was already opened.
store set Date string "2026-05-01 09:00:00"
store set "Total Coin" int 10
store set PlayingLevel int 7
until-log "Scene activated: Start" 12
frames 1
expect visible StartGame
expect hidden playbtn
expect hidden expertbtn
wait 1.5
expect visible playbtn
expect visible expertbtn
expect text levelText "Level 7"
expect text PlayCoins 10
expect hidden LogView
expect hidden UpdatePanel
key back
wait 0.5
expect visible QuitPanel
tap nobtn
wait 0.5
expect hidden QuitPanel
# On a desktop Enter answers the dialog with its safe default: stay.
key back
wait 0.5
expect visible QuitPanel
key enter
wait 0.5
expect hidden QuitPanel
expect scene Start
tap playbtn
wait 0.45
expect scene Start
expect visible curtain_left
expect visible CurtainMask
expect store "Total Coin" 0
until-log "Scene activated: Game" 2
wait 1
expect hidden CurtainMask
expect hidden curtain_left
expect log "start loading Game"
quit

# A returning player's whole loop: home, Play, a cleared level, home again behind the curtain, then
# the settings: music and sound off, the language switched to French and the home texts following.
# This player is past the tutorials (guide_*.qbs play them).
store set Guide_Roll_Step int 3
store set Guide_Step int 5
store set StartVersion string 1.0.0
store set InitSetCoins int 1
# Today's daily box was already opened.
store set Date string "2026-05-01 09:00:00"
store set "Total Coin" int 100
until-log "Scene activated: Start" 12
until-visible playbtn 3
wait 1
tap playbtn
until-log "Scene activated: Game" 5
until-visible RollingPanel 3
expect store "Total Coin" 90
wait 2.2
tap RollingItem0
until-log "is Start" 3
answer right
until-log "is Start" 3
answer right
until-log "is Start" 3
answer right
until-visible PassBox 5
expect store PlayingLevel 2
wait 1
tap PassBox
until-visible BackToHome 12
tap BackToHome
until-log "Scene activated: Start" 5
expect visible CutAnim
until-visible playbtn 3
wait 1
expect text levelText "Level 2"
tap SettingsButton
until-visible SettingPanel 2
wait 0.5
tap SettingMusicBtn
expect store Music 0
tap SettingSFXbtn
expect store Sound 0
tap fr
wait 0.2
expect store Language fr
tap SettingClose
wait 0.6
expect hidden SettingPanel
expect text levelText "Niveau 2"
quit

# The golden box of level 10 in Russian: the two expert cards show their names in Cyrillic, with
# the title translated, not the stored key.
# This player is past the tutorials (guide_*.qbs play them).
store set Guide_Roll_Step int 3
store set Guide_Step int 5
until-log "Scene activated: Game" 20
store set PlayingLevel int 10
until-visible RollingPanel 1
wait 2.2
tap RollingItem0
until-log "is Start" 3
answer right
until-log "is Start" 3
answer right
until-log "is Start" 3
answer right
until-visible PassBox 5
wait 0.5
tap PassBox
until-log "### Open Box" 6
until-visible box 1
wait 3.5
tap SuccessPanel
until-visible card1 2
wait 1.5
expect store Mayor_Goodwin_Card_Numbers 1
expect store Professor_Quill_Card_Numbers 1
expect text name "Мэр Гудвин"
expect no-log "ExpertNames:"
quit

# Level 10 cleared: the golden box bar fills, the box waits for a second tap, opens to two expert
# cards, and pays 50 coins on top of the level's coins before Next is offered.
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
expect log "倍数概率：2 "
until-log "### Open Box" 6
until-visible box 1
wait 0.5
# Until the box is opened nothing is paid and there is no way on.
wait 3
expect store "Total Coin" 200
expect hidden Next
tap SuccessPanel
until-visible card1 2
expect visible card2
wait 1.5
expect store "Total Coin" 270
expect text cointext "X 70"
expect store Mayor_Goodwin_Card_Numbers 1
expect store Professor_Quill_Card_Numbers 1
until-visible Next 3
expect text Next "Level 11"
tap Next
expect store "Total Coin" 260
until-visible RollingPanel 2
quit

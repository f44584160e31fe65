# An ordinary cleared level: the success panel opens over the quiz, the pass box waits for a tap,
# the tap draws the multiplier, the coins arrive with the golden box bar, and Next pays the next
# level and brings the wheel back.
# This player is past the tutorials (guide_*.qbs play them).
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
expect store PlayingLevel 5
until-visible PassBox 3
expect text cointext "X 10"
expect hidden Next
expect hidden progressImg
expect no-log "倍数概率"
wait 1
expect no-log "倍数概率"
tap PassBox
expect log "倍数概率：5 "
wait 2.1
expect text cointext "X 50"
# The bar has not filled yet: nothing paid.
expect store "Total Coin" 200
wait 1
expect hidden PassBox
until-visible progressImg 2
wait 1.1
expect store "Total Coin" 250
expect hidden Next
until-visible Next 3
expect visible BackToHome
expect text Next "Level 5"
tap Next
expect store "Total Coin" 240
until-visible RollingPanel 2
expect hidden SuccessPanel
quit

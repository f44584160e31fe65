# The two continues after wrong answers: the free one, which restarts its 15-minute recharge,
# then one paid in energy; each reads a fresh question for the same position in the level.
# This player is past the tutorials (guide_*.qbs play them).
store set Guide_Roll_Step int 3
store set Guide_Step int 5
until-log "Scene activated: Game" 20
until-visible RollingPanel 1
wait 2.2
tap RollingItem0
until-log "is Start" 1
expect store Geography_Index 1
expect text RelifePanel 1
answer wrong
until-log "Open Fail" 3
wait 0.4
expect visible FailPanel
expect visible ContinueGroup
expect hidden CoinGroup
# The free continue.
tap Relife
frames 1
expect text RelifePanel 15:00
wait 0.4
expect hidden FailPanel
expect text questionJindu "1 / 3"
expect store Geography_Index 2
until-log "is Start" 1
expect text Clock 30
# Wrong again within the 15 minutes: the offer costs energy now.
answer wrong
until-log "Open Fail" 3
wait 0.4
expect visible CoinGroup
expect hidden ContinueGroup
expect text ContinueCoins "X 20"
expect store Energy 200
tap RelifeByEnergy
expect store Energy 180
wait 0.4
expect hidden FailPanel
expect text questionJindu "1 / 3"
expect store Geography_Index 3
# A quarter of an hour later the heart is charged again and the free offer is back.
clock +900
frames 1
expect text RelifePanel 1
until-log "is Start" 1
answer wrong
wait 2.4
expect visible ContinueGroup
expect hidden CoinGroup
quit

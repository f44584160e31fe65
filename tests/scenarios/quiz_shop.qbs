# The shop over a question: the energy counter opens it on the energy offer, grey with a spinner
# while no video is ready; the clock waits behind it and runs again once it closes. The boosters
# with too little energy open it too.
store set Guide_Roll_Step int 3
store set Guide_Step int 5
store set InitSetCoins int 1
store set Energy int 0
store set FirstDeleteBtn int 1
until-log "Scene activated: Game" 20
until-visible RollingPanel 1
wait 2.2
tap RollingItem0
wait 3.2
expect text Clock 28
tap EnergyPanel
wait 0.5
expect visible ShoppingPanel
expect visible shop2
expect hidden shop1
expect visible loading
tap WacthAds_shop2
wait 5
expect text Clock 28
expect store Energy 0
tap ClosePanel
wait 0.6
expect hidden ShoppingPanel
wait 1
expect text Clock 27
tap deleteBtn
wait 0.5
expect log "open shop energy"
expect visible shop2
wait 3
expect text Clock 27
tap ClosePanel
wait 1.3
expect text Clock 26
quit

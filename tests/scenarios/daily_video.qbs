# With a network that fills rewarded videos, the daily box's coin video doubles its prize and the
# shop's coin video pays 20, each after the test video has played to its end.
store set Guide_Roll_Step int 3
store set Guide_Step int 5
store set StartVersion string 1.0.0
store set InitSetCoins int 1
store set "Total Coin" int 100
until-log "Scene activated: Start" 12
until-log "#no#" 3
wait 3
tap-at 540 700
until-log "Show button" 4
wait 1
expect visible WatchADS_Coin
expect text coinText X60
tap WatchADS_Coin
until-visible AdOverlay 2
# The close button waits for the end of the video.
expect hidden AdClose
wait 6
tap AdClose
wait 1.5
expect hidden AdOverlay
expect text coinText X120
tap Get
wait 3
expect store "Total Coin" 220
expect store Daily_Pending_Coins <missing>
tap CoinPanel
until-visible ShoppingPanel 2
wait 2
tap WacthAds_shop1
until-visible AdOverlay 2
wait 6
tap AdClose
wait 3
expect store "Total Coin" 240
quit

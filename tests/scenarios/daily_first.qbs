# The first daily box on a fresh day: a tap opens it, two cards join the collection at once and
# Collect pays 60 coins. Then the collection: an expert whose card came earlier is unlocked on
# arrival for free, its card panel upgrades it for 30 coins, and Back returns home.
store set Guide_Roll_Step int 3
store set Guide_Step int 5
store set StartVersion string 1.0.0
store set InitSetCoins int 1
store set "Total Coin" int 100
store set Madame_Vesper_Card_Numbers int 2
until-log "Scene activated: Start" 12
until-log "#no#" 3
wait 1
expect visible DailyBox
lint
expect store "Sign Days" 0
expect store Date <missing>
tap-at 540 700
until-log "Show button" 4
expect log "### Open Box"
expect store "Sign Days" 0
expect store Total_signdays 1
expect visible card1
expect visible card2
expect hidden card3
expect text coinText X60
lint
# No video with the do-nothing client: collect alone.
expect hidden WatchADS_Coin
expect store Daily_Pending_Coins 60
tap Get
wait 2.5
expect hidden DailyBox
expect store "Total Coin" 160
expect store Daily_Pending_Coins <missing>

tap expertbtn
until-log "Scene activated: Expert" 5
until-log "Init ItemList" 1
wait 0.5
expect store Madame_Vesper_Card_Numbers 1
expect store "Total Coin" 160
expect visible ExpertItem3
tap ExpertItem3
wait 0.5
expect visible ExpertCard
expect text needcoinText 30
expect text partText 1/1
lint
tap upgradebtn
wait 0.5
expect store "Total Coin" 130
expect store Madame_Vesper_Card_Numbers 0
expect text needcoinText 50
expect text partText 0/2
tap CloseExpertCard
wait 0.5
expect hidden ExpertCard
key back
until-log "Scene activated: Start" 5
wait 1
expect hidden DailyBox
expect visible playbtn

# Later the same day: no box, and the coins the player left in this morning's box are paid once.
until-log "Scene activated: Start" 12
wait 2
expect log "60 coins left uncollected"
expect store "Total Coin" 190
expect store Daily_Pending_Coins <missing>
expect hidden DailyBox

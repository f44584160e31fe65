# The next morning, 23.5 hours after yesterday's opening at 10:00: a consecutive day. The player
# opens the box and leaves before collecting; the cards are theirs and the coins wait.
until-log "Scene activated: Start" 12
until-log "#has#" 3
wait 1
expect visible DailyBox
key any
until-log "Show button" 4
expect store "Sign Days" 1
expect store Total_signdays 2
expect store Daily_Pending_Coins 60
expect store "Total Coin" 130
quit

# The same player later, phone now set to Ukrainian and past the first levels: the home screen
# opens, the starting purse is not granted again, the (absent) app-open ad does not hold it up.
frames 2
store set "Total Coin" int 55
store set PlayingLevel int 4
wait 1
expect text loadProgress "Завантаження...19%"
until-log "Scene activated: Start" 10
expect scene Start
expect log "<<OpenAds>>Show ad not ready"
expect store "Total Coin" 55
expect store Energy 200
expect store Language uk
quit

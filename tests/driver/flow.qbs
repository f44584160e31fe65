# The driver plays the demo scene the way a player would.
frames 3
expect scene Demo
expect visible Go
expect hidden Offscreen
expect text Go Go
tap Go
expect log "Go tapped"
expect store taps 1
# Hidden is on screen but under the overlay: the overlay takes the tap.
expect visible Hidden
tap Hidden
expect no-log "Hidden tapped"
key back
expect log "Back pressed"
key any
expect log "Some key went down"
app pause
expect log "OnApplicationFocus(false)"
expect log "OnApplicationPause(true)"
app resume
expect log "OnApplicationPause(false)"
until-log "OnApplicationFocus(true)" 1
app focus off
until-log "OnApplicationFocus(false)" 1
tap ShowClock
expect log "Clock 2026-05-01 10:00:"
clock +7200
tap ShowClock
expect log "Clock 2026-05-01 12:00:"
press Go
drag-off
release
expect store taps 1
wait 0.5
store set kept string "across runs"
store set lives int 3
store set ratio float 0.25
expect store ratio 0.25
store del lives
expect store lives <missing>
store save
dump tree
quit

# The wheel's close button is refused while it spins, then stacks the pause panel over the wheel;
# Back during a question opens the pause panel and holds the clock; resume lets it run again.
# This player is past the tutorials (guide_*.qbs play them).
store set Guide_Roll_Step int 3
store set Guide_Step int 5
until-log "Scene activated: Game" 20
until-visible RollingPanel 1
wait 1
tap RollingClose
wait 0.4
expect hidden PausePanel
wait 1.2
tap RollingClose
wait 0.4
expect visible PausePanel
expect hidden RollingPanel
tap PauseResume
wait 0.6
expect hidden PausePanel
expect visible RollingPanel
tap RollingItem0
wait 3.2
expect text Clock 28
tap BackButton
wait 0.2
expect visible PausePanel
wait 5
expect text Clock 28
tap PauseResume
wait 0.5
expect hidden PausePanel
wait 1
expect text Clock 27
# The Back key does the same.
key back
wait 0.4
expect visible PausePanel
wait 3
expect text Clock 27
# Space taps the dialog's default button, Continue, and the clock runs again.
key space
wait 0.5
expect hidden PausePanel
wait 1
expect text Clock 26
quit

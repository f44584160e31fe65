# In test mode the home screen shows the log view; its button expands and collapses the log.
store set StartVersion string 1.0.0
until-log "Scene activated: Start" 12
wait 1
expect visible LogView
expect text showButton "展开"
tap showButton
expect text showButton "收起"
expect visible Message
tap showButton
expect text showButton "展开"
expect hidden Message
quit

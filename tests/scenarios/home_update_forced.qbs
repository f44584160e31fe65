# The configuration forces an update: the dialog opens on the home screen with no close button,
# and neither the Update button nor Back closes it.
store set StartVersion string 1.0.0
until-log "Scene activated: Start" 12
wait 1
expect visible UpdatePanel
expect hidden closebtn
expect store updateremindtimes 1
tap yesbtn
expect log "OpenURL: https://play.google.com/store/apps/details?id=com.kestrel.quizbox.next"
wait 1
expect visible UpdatePanel
key back
wait 1
expect visible UpdatePanel
quit

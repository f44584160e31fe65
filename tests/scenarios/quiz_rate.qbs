# A level listed in review_level prompts for a rating once; the full rating opens the store page.
# This player is past the tutorials (guide_*.qbs play them).
store set Guide_Roll_Step int 3
store set Guide_Step int 5
store set PlayingLevel int 5
until-visible RollingItem0 20
wait 2.5
tap RollingItem0
wait 1
expect visible RatePanel
expect store firstlevel5 1
tap Star5
tap Rate
wait 1
expect hidden RatePanel
expect log "OpenURL: https://play.google.com/store/apps/details?id="
expect store AlreadyRate 1

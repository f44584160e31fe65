# A copy nested far too deep already sits in private storage (saved by an older build): the game
# starts offline on the defaults instead of crashing at every start.
until-log "got online json file" 3
expect log "refused: it nests deeper than 32 levels"
until-log "Scene activated: Game" 10
quit

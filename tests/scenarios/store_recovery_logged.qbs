# The store file is no database: it is moved aside and a fresh store starts, and that is logged
# even though it happens before any scene exists.
expect log "and started a fresh store"
expect log ".broken-"
until-log "Scene activated: Game" 10
quit

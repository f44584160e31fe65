frames 1
fly away

frames 1
expect scene Elsewhere

frames 1
tap Nobody

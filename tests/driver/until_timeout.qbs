frames 1
until-visible Nobody 0.5

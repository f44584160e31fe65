expect text Title "say \"hi\" \\ there" # note

# A fresh install is walked through the wheel and the first level's rules, then meets one booster
# lesson a level: ask an expert (the player owns one who knows every category), remove two,
# change the question; later uses are paid in energy, and too little energy asks for the shop.
until-log "Scene activated: Game" 20
until-visible RollingPanel 1
wait 2.3
expect text guideText "Welcome to the game! I'm here to tell you how to play this game."
# The overlay takes the tap: the slots are not reachable yet.
tap RollingItem0
expect no-log Onclick
expect text guideText "Select the category you want to start the game."
expect store Guide_Roll_Step 1
tap RollingItem0
expect log Onclick
expect store Guide_Roll_Step 2
until-log "Step 1" 1
until-log "is Start" 1
expect text guideText "Finish this level by answering 3 questions from the selected category."
expect hidden deleteBtn
# The clock stands still and Back opens no pause panel while the lesson runs; any key moves it on.
wait 3
expect text ClockText 30
key back
wait 0.1
expect hidden PausePanel
expect text guideText "Each question has 4 options, and only one is correct."
key any
wait 0.1
expect text guideText "You have 30 seconds to answer each question."
key any
wait 0.1
expect text guideText "Hope you enjoy the game!"
expect store Guide_Step 1
key any
wait 0.5
expect store Guide_Step 2
expect hidden guideText
expect visible deleteBtn
expect visible resetBtn
expect visible ExpertCaller
answer right
until-log "is Start" 3
answer right
until-log "is Start" 3
answer right
until-visible PassBox 5
tap PassBox
until-visible Next 8
tap Next
until-visible RollingPanel 2
# The re-spin lesson: its re-spin is free even with fewer coins than the price.
store set "Total Coin" int 5
wait 2.3
expect text guideText "You can tap this button to change the given categories."
tap Rerolling
expect store "Total Coin" 5
expect log "End Reroll"
expect store Guide_Roll_Step 3
expect no-log "open shop"
wait 2.3
expect hidden guideText
tap RollingItem0
# Level 2: ask an expert. The first use is free.
until-log "Not Guide 2 2" 1
until-log "is Start" 1
expect text guideText "If you get into trouble, you can ask an expert for help!"
tap ExpertCaller
until-visible SkillOption0 1
expect store FirstExpertBtn 1
expect store Energy 200
expect store Guide_Step 3
wait 0.5
tap SkillOption0
until-visible hintText 1
expect log "random : 1"
wait 0.5
tap CloseHelpPanel
wait 0.5
expect hidden HelpPanel
answer right
until-log "is Start" 3
answer right
until-log "is Start" 3
answer right
until-visible PassBox 5
tap PassBox
until-visible Next 8
tap Next
until-visible RollingPanel 2
wait 2.3
tap RollingItem0
# Level 3: remove two.
until-log "Not Guide 3 3" 1
until-log "is Start" 1
expect text guideText "New hint is available! You can use it to delete two wrong answers!"
tap deleteBtn
wait 0.1
expect store FirstDeleteBtn 1
expect store Guide_Step 4
expect store Energy 200
answer right
until-log "is Start" 3
answer right
until-log "is Start" 3
answer right
until-visible PassBox 5
tap PassBox
until-visible Next 8
tap Next
until-visible RollingPanel 2
wait 2.3
tap RollingItem0
# Level 4: change the question.
until-log "Not Guide 4 4" 1
until-log "is Start" 1
expect text guideText "Use this hint to swap the question for a new one!"
tap resetBtn
wait 0.1
expect store FirstResetBtn 1
expect store Guide_Step 5
expect store Energy 200
until-log "is Start" 3
expect text questionJindu "1 / 3"
answer right
until-log "is Start" 3
# Second uses are paid; a spent booster does nothing.
tap deleteBtn
expect store Energy 170
tap deleteBtn
expect store Energy 170
store set Energy int 10
tap resetBtn
expect log "open shop energy"
expect store Energy 10
expect text questionJindu "2 / 3"
quit

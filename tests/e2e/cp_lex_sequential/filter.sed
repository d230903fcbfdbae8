/New objective|Best objective|Best bound|^result/!d

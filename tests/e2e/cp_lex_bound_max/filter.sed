/Best objective|Best bound|^result/!d

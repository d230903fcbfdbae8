/problem - |^objective/!d

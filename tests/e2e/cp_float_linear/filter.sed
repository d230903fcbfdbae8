/problem - |Best objective|^objective/!d

s/remaining [0-9]+\.[0-9]s/remaining Ts/

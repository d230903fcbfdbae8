\Problem name: mill

Minimize
 obj: + 2 ship("North")("Avon")(1) + 2 ship("North")("Avon")(2) + 4 ship("North")("Brook")(1) + 4 ship("North")("Brook")(2) + 3 ship("South")("Avon")(1) + 3 ship("South")("Avon")(2)
    + 1 ship("South")("Brook")(1) + 1 ship("South")("Brook")(2) + 1 stock(1) + 1 stock(2)
Subject To
 storage: + 1 stock(1) + 1 stock(2) <= 4
 carry(1): + 1 stock(1) >= 0
 carry(2): + 1 stock(2) >= 1
 ctSupply("North"): + 1 ship("North")("Avon")(1) + 1 ship("North")("Avon")(2) + 1 ship("North")("Brook")(1) + 1 ship("North")("Brook")(2) <= 30
 ctSupply("South"): + 1 ship("South")("Avon")(1) + 1 ship("South")("Avon")(2) + 1 ship("South")("Brook")(1) + 1 ship("South")("Brook")(2) <= 25
 ctDemand("Avon")(1): + 1 ship("North")("Avon")(1) + 1 ship("South")("Avon")(1) >= 5
 ctDemand("Avon")(2): + 1 ship("North")("Avon")(2) + 1 ship("South")("Avon")(2) >= 8
 ctDemand("Brook")(1): + 1 ship("North")("Brook")(1) + 1 ship("South")("Brook")(1) >= 7
 ctDemand("Brook")(2): + 1 ship("North")("Brook")(2) + 1 ship("South")("Brook")(2) >= 6
Bounds
End

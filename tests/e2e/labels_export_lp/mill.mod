// A mill ships flour from its plants to its shops over two weeks; every
// constraint carries a label, so the exported rows are named after them.
{string} Plants = ...;
{string} Shops = ...;
range Weeks = 1..2;
float capacity[Plants] = ...;
float demand[Shops][Weeks] = ...;
float cost[Plants][Shops] = ...;
float storeLimit = ...;

dvar float+ ship[Plants][Shops][Weeks];
dvar float+ stock[Weeks];

minimize sum(p in Plants, s in Shops, w in Weeks) cost[p][s] * ship[p][s][w]
         + sum(w in Weeks) stock[w];

subject to {
  storage: sum(w in Weeks) stock[w] <= storeLimit;
  forall(w in Weeks)
    carry: stock[w] >= w - 1;
  forall(p in Plants)
    ctSupply: sum(s in Shops, w in Weeks) ship[p][s][w] <= capacity[p];
  forall(s in Shops, w in Weeks)
    ctDemand: sum(p in Plants) ship[p][s][w] >= demand[s][w];
}

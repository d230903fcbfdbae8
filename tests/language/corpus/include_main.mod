include "include_part.mod";
dvar float+ amount[Items];
maximize sum(i in Items) price[i] * amount[i];
subject to {
  forall(i in Items) amount[i] <= stock[i];
}

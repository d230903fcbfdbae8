// Blending with fixed charges: each product is mixed from ingredients to a
// quality window; using an ingredient in a product costs a set-up charge.
int NbIngredients = ...;
int NbProducts = ...;
int NbQualities = 3;
range Ingredients = 1..NbIngredients;
range Products = 1..NbProducts;
range Qualities = 1..NbQualities;
int quality[i in Ingredients][k in Qualities] = (i * 3 + k * 5 + i * k) mod 10;
int cost[i in Ingredients] = 10 + ((i * 13) mod 17);
int setup[i in Ingredients][p in Products] = 50 + ((i * 11 + p * 7) mod 60);
int demand[p in Products] = 20 + ((p * 19) mod 31);
int low[p in Products][k in Qualities] = 3 + ((p + k) mod 2);
int supply[i in Ingredients] = 40 + ((i * 23) mod 50);
dvar float+ mix[Ingredients][Products];
dvar boolean use[Ingredients][Products];
minimize sum(i in Ingredients, p in Products) (cost[i] * mix[i][p] + setup[i][p] * use[i][p]);
subject to {
  forall(p in Products) meet: sum(i in Ingredients) mix[i][p] == demand[p];
  forall(p in Products, k in Qualities) {
    atLeast: sum(i in Ingredients) quality[i][k] * mix[i][p] >= low[p][k] * demand[p];
    atMost: sum(i in Ingredients) quality[i][k] * mix[i][p] <= (low[p][k] + 2) * demand[p];
  }
  forall(i in Ingredients) stock: sum(p in Products) mix[i][p] <= supply[i];
  forall(i in Ingredients, p in Products) charge: mix[i][p] <= demand[p] * use[i][p];
}
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("optimum ", vorax.getObjValue());
}

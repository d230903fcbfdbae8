// Writes the transport data into the database.
tuple Plant { string name; float capacity; }
tuple Route { string orig; string dest; float cost; }
{Plant} Plants = {<"North", 40>, <"South", 35>};
{Route} Routes = {<"North", "East", 2>, <"North", "West", 4.5>, <"South", "East", 3>, <"South", "West", 1>};
dvar float+ x;
minimize x;
subject to { x >= 0; }
main { thisKalModel.generate(); vorax.solve(); thisKalModel.postProcess(); }

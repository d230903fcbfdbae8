// next() of the last tuple of a set is an error at its declaration.
tuple Route { string o; string d; int len; }
{Route} Routes = {<"p", "u", 3>, <"p", "v", 5>};
Route r = next(Routes, last(Routes));
main { writeln(thisKalModel.r); }

// Arrays of sets read with indexes that vary: in generators, in union and
// inter over an index set, and in comprehensions that build new arrays.
{string} Teams = {"red", "blue", "green"};
{string} Skills[Teams] = ...;
{string} AllSkills = union(t in Teams) Skills[t];
{string} Everyone = inter(t in Teams) Skills[t];
{string} Rare = AllSkills diff Everyone;
{string} Others[t in Teams] = {s | s in Skills[t]: s != "cook"};
tuple Pair { string team; string skill; }
{Pair} Offers = {<t, s> | t in Teams, s in Skills[t]};
{Pair} Lonely = {p | p in Offers: p.skill in Rare};
int offers = card(Offers);

dvar boolean pick[Offers];

maximize sum(p in Offers) pick[p];

subject to {
  forall(s in AllSkills)
    sum(t in Teams, k in Skills[t]: k == s) pick[<t, k>] <= 1;
  forall(t in Teams)
    sum(s in Skills[t]) pick[<t, s>] <= 1;
}

execute {
  writeln("AllSkills ", AllSkills);
  writeln("Everyone ", Everyone);
  writeln("Rare ", Rare);
  writeln("Others ", Others);
  writeln("Offers ", offers);
  writeln("Lonely ", Lonely);
}

main {
  thisKalModel.generate();
  if (vorax.solve()) {
    writeln("picked = ", vorax.getObjValue());
  }
  thisKalModel.postProcess();
}

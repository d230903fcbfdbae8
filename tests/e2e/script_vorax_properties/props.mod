// The solver's properties: no lexicographic limits without a lexicographic
// objective, and the size of the solution pool after a plain solve.
dvar float+ x in 0..3;
execute {
  writeln("time limits ", vorax.lex_TimeLimits, " gap limits ", vorax.lex_GapLimits);
}
maximize x;
subject to { c: x <= 2; }
main {
  thisKalModel.generate();
  vorax.solve();
  writeln("pool ", vorax.solnPoolNsolns);
}

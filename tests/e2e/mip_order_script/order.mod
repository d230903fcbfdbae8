// Branching priorities and directions from a script, and pool deletions.
range R = 1..3;
dvar int x[R] in 0..4;
maximize sum(i in R) i * x[i];
subject to {
  cap: sum(i in R) x[i] <= 5;
}
main {
  thisKalModel.generate();
  var m = thisKalModel;
  vorax.setPriority(m.x[1], 2.5);
  vorax.setDirection(m.x[2], "BranchUp");
  var p = new Array();
  p[0] = 1;
  p[1] = 7.4;
  vorax.setPriorities(new Array(m.x[2], m.x[3]), p);
  var got = new Array();
  vorax.getPriorities(got, new Array(m.x[1], m.x[2], m.x[3]));
  writeln("priorities ", got[0], " ", got[1], " ", got[2], ", x[1] ", vorax.getPriority(m.x[1]),
          ", directions ", vorax.getDirection(m.x[1]), " ", vorax.getDirection(m.x[2]));
  vorax.delPriorities(new Array(m.x[1], m.x[2]));
  vorax.delDirection(m.x[2]);
  writeln("after deletion ", vorax.getPriority(m.x[1]), " ", vorax.getPriority(m.x[3]), " ",
          vorax.getDirection(m.x[2]));
  writeln("populated ", vorax.populate(), " ", vorax.getSolnPoolNsolns() > 3);
  var n = vorax.getSolnPoolNsolns();
  vorax.delSolnPoolSoln(0);
  vorax.delSolnPoolSolns(0, 1);
  writeln("deleted ", n - vorax.getSolnPoolNsolns(), ", best ", vorax.getObjValue());
}

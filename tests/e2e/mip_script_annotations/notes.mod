// Annotations on variables, constraints and the objective: made, set one by
// one and by arrays, written, read back into a second solver, and deleted.
range R = 1..3;
dvar float+ x[R];
dvar float+ spare;
minimize sum(i in R) i * x[i];
constraint need[R];
subject to {
  forall (i in R) need[i] = x[i] >= i;
  cap: sum(i in R) x[i] <= 10;
}
main {
  var m = thisKalModel;
  m.generate();
  vorax.newLongAnnotation("stage", 7);
  vorax.newNumAnnotation("weight");
  vorax.newNumAnnotation("cost", 1.5);
  writeln("long ", vorax.numLongAnnotations(), ", num ", vorax.numNumAnnotations(),
          ", has stage ", vorax.hasLongAnnotation("stage"), ", has weight as long ", vorax.hasLongAnnotation("weight"));
  vorax.setLongAnnotation("stage", m.x[2], 2);
  vorax.setLongAnnotation("stage", m.cap, 9);
  vorax.setNumAnnotation("weight", m.need[3], 0.25);
  var vals = new Array();
  vals[0] = 1.5; vals[1] = -2; vals[2] = 3.75;
  vorax.setNumAnnotations("cost", m.x, vals);
  writeln("stage of x[1] ", vorax.getLongAnnotation("stage", m.x[1]), ", x[2] ", vorax.getLongAnnotation("stage", m.x[2]),
          ", cap ", vorax.getLongAnnotation("stage", m.cap));
  writeln("weight of need[3] ", vorax.getNumAnnotation("weight", m.need[3]), ", need[1] ", vorax.getNumAnnotation("weight", m.need[1]));
  // spare was never extracted: setting its annotation extracts it
  vorax.setNumAnnotation("cost", m.spare, 4);
  var costs = vorax.getNumAnnotations("cost", new Array(m.x[1], m.x[2], m.x[3], m.spare));
  writeln("costs ", costs.length, ": ", costs[0], " ", costs[1], " ", costs[2], " ", costs[3]);
  vorax.writeAnnotations("notes.ann");
  vorax.delNumAnnotation("weight");
  writeln("after delete: num ", vorax.numNumAnnotations(), ", cost of x[2] ", vorax.getNumAnnotation("cost", m.x[2]));
  vorax.readAnnotations("notes.ann");
  writeln("read back: num ", vorax.numNumAnnotations(), ", weight of need[3] ", vorax.getNumAnnotation("weight", m.need[3]),
          ", stage of cap ", vorax.getLongAnnotation("stage", m.cap));
  vorax.solve();
  writeln("optimum ", vorax.getObjValue());
  vorax.getNumAnnotation("nothing", m.x[1]);
}

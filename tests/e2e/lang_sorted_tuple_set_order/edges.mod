// Sorted and reversed tuple sets keep their order through set algebra and
// through generators that fix some fields; moves and positions follow it.
tuple E { int i; int j; }
sorted {E} Es = {<2,1>, <1,3>, <1,2>};
reversed {E} Rs = {<2,1>, <1,3>, <1,2>};
{int} from1 = {j | <1, j> in Es};
{E} both = Es union {<3,3>};
{E} common = Es inter {<1,2>, <9,9>};
{E} minus = Es diff {<1,3>};
{int} from1r = {j | <1, j> in Rs};
{E} sym = Rs symdiff {<1,2>, <4,4>};
{int} heads = {i | <i, 3> in Es};
E fe = first(Es); E le = last(Rs); E ne = next(Es, <1,2>); E pe = prev(Rs, <1,3>);
int oe = ord(Es, <2,1>);
int nin = <5,5> not in Es;
int inn = <1,3> in Es;
float w[Es] = [10, 20, 30];
float total = sum(<i, j> in Es : i == 1) w[<i, j>];
main { thisKalModel.generate(); var m = thisKalModel;
  writeln(m.Es, m.Rs, m.from1, m.both, m.common, m.minus);
  writeln(m.from1r, m.sym, m.heads);
  writeln(m.fe, m.le, m.ne, m.pe, " ", m.oe, " ", m.nin, " ", m.inn, " ", m.w, " ", m.total); }

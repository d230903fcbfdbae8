using CP;
int n = 4;
range Tasks = 1..n;
int duration[Tasks] = [3, 2, 4, 1];
tuple Precedence { int before; int after; }
{Precedence} precedences = {<1, 2>, <2, 3>};
stepFunction workRate = stepwise { 100 -> 10; 50 };
dvar interval task[t in Tasks] size duration[t];
dvar interval maybe optional in 0..100 size 5;
dvar interval shifted optional(n > 2) in 0..50 size 2 intensity workRate;
dvar sequence order in all(t in Tasks) task[t];
pwlFunction slope = piecewise { 1 -> 10; 2 } (0, 0);
cumulFunction usage = sum(t in Tasks) pulse(task[t], 1);
stateFunction machine;
minimize max(t in Tasks) endOf(task[t]);
subject to {
  forall(p in precedences)
    endBeforeStart(task[p.before], task[p.after]);
  noOverlap(order);
  usage <= 2;
}

// Growth over time cannot be linearised: the exponential of a decision
// variable is refused for the MIP.
dvar float t in 0..5;

maximize t;

subject to {
  limit: exp(t) <= 20;
}

#include "cons_check.h"

#include <algorithm>


namespace kal_test {

QacZTRIntVarI* MakeVar(QacZTRManagerI* m, long min, long max) { return QacZTRNewIntVar(m, min, max, nullptr); }

QacZTRIntVarI* MakeVar(QacZTRManagerI* m, const Domain& values) {
  QacZTRIntVarI* x = MakeVar(m, values.front(), values.back());
  for (size_t i = 1; i < values.size(); ++i)
    if (values[i] > values[i - 1] + 1) x->removeInterval(values[i - 1] + 1, values[i] - 1);
  return x;
}

Domain DomainOf(const QacZTRIntVarI* x) {
  Domain d;
  const long max = x->getMax();
  for (long v = x->getMin();;) {
    d.push_back(v);
    if (v >= max) break;
    const long next = x->getNextHigher(v);
    if (next <= v) break;
    v = next;
  }
  return d;
}

std::string Show(const Domain& d) {
  std::ostringstream out;
  out << "{";
  for (size_t i = 0; i < d.size(); ++i) out << (i ? " " : "") << d[i];
  out << "}";
  return out.str();
}

Store::Store(const std::vector<Domain>& domains) : manager(std::make_unique<QacZTRManagerI>(1, nullptr)) {
  manager->_editMode = 0;
  for (const Domain& d : domains) vars.push_back(MakeVar(m(), d));
}

Store::~Store() = default;

bool Store::run(const std::function<void()>& f) {
  try {
    f();
    return true;
  } catch (const QacZTRFailException&) {
    manager->getQueue()->restore();
    return false;
  }
}

bool Store::add(QacZTRConstraintI* ct) {
  return run([&] { manager->add(ct, nullptr); });
}

std::vector<Domain> Store::domains() const {
  std::vector<Domain> out;
  for (QacZTRIntVarI* x : vars) out.push_back(DomainOf(x));
  return out;
}

bool Propagate(const std::vector<Domain>& domains, const BuildCt& build, std::vector<Domain>* out) {
  Store s(domains);
  // Building may already propagate (links add their constraints).
  if (!s.run([&] { s.m()->add(build(s.m(), s.vars), nullptr); })) return false;
  *out = s.domains();
  return true;
}

namespace {

// Calls f on every assignment of the domains.
void ForEach(const std::vector<Domain>& domains, const std::function<void(const Assignment&)>& f) {
  const size_t n = domains.size();
  std::vector<size_t> at(n, 0);
  Assignment a(n);
  for (;;) {
    for (size_t i = 0; i < n; ++i) a[i] = domains[i][at[i]];
    f(a);
    size_t i = 0;
    while (i < n && ++at[i] == domains[i].size()) at[i++] = 0;
    if (i == n) return;
  }
}

std::string ShowAll(const std::vector<Domain>& domains) {
  std::string s;
  for (const Domain& d : domains) s += Show(d) + " ";
  return s;
}

}  // namespace

void CheckSound(const std::vector<Domain>& domains, const BuildCt& build, const Holds& holds) {
  std::vector<Assignment> solutions;
  ForEach(domains, [&](const Assignment& a) {
    if (holds(a)) solutions.push_back(a);
  });
  std::vector<Domain> after;
  const bool ok = Propagate(domains, build, &after);
  if (!ok) {
    EXPECT_TRUE(solutions.empty()) << "propagation failed on " << ShowAll(domains) << "with " << solutions.size()
                                   << " solutions";
  } else {
    for (const Assignment& a : solutions)
      for (size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(std::binary_search(after[i].begin(), after[i].end(), a[i]))
            << "value " << a[i] << " of variable " << i << " removed from " << ShowAll(domains) << "-> "
            << ShowAll(after);
  }
  ForEach(domains, [&](const Assignment& a) {
    std::vector<Domain> fixed;
    for (long v : a) fixed.push_back(Domain{v});
    std::vector<Domain> ignored;
    const bool accepted = Propagate(fixed, build, &ignored);
    std::vector<Domain> shown(fixed);
    EXPECT_EQ(accepted, holds(a)) << "assignment " << ShowAll(shown);
  });
}

std::vector<Domain> RandomDomains(std::mt19937& rng, int count, long lo, long hi, double keep) {
  std::uniform_real_distribution<double> coin(0, 1);
  std::vector<Domain> out(count);
  for (Domain& d : out) {
    for (long v = lo; v <= hi; ++v)
      if (coin(rng) < keep) d.push_back(v);
    if (d.empty()) d.push_back(std::uniform_int_distribution<long>(lo, hi)(rng));
  }
  return out;
}

}  // namespace kal_test

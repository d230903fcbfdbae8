// Shared helpers of the constraint tests: variables over explicit domains,
// domains read back after propagation, and the exhaustive check that
// propagation removes no solution and that a full assignment is accepted
// exactly when it satisfies the constraint.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/constraints/int_types.h"

namespace kal_test {

using Domain = std::vector<long>;
using Assignment = std::vector<long>;
using Vars = std::vector<QacZTRIntVarI*>;
// Builds the constraint under test over the variables, not yet added.
using BuildCt = std::function<QacZTRConstraintI*(QacZTRManagerI*, const Vars&)>;
// Whether an assignment satisfies the constraint.
using Holds = std::function<bool(const Assignment&)>;

// A variable whose domain is exactly `values` (ascending, not empty).
QacZTRIntVarI* MakeVar(QacZTRManagerI* m, const Domain& values);
QacZTRIntVarI* MakeVar(QacZTRManagerI* m, long min, long max);
// The values of a variable's domain, ascending.
Domain DomainOf(const QacZTRIntVarI* x);
// "{1 2 5}" for messages.
std::string Show(const Domain& d);

// One manager with its variables; failures outside a search throw.
struct Store {
  std::unique_ptr<QacZTRManagerI> manager;
  Vars vars;
  explicit Store(const std::vector<Domain>& domains);
  ~Store();
  QacZTRManagerI* m() const { return manager.get(); }
  // Adds the constraint; false when propagation failed.
  bool add(QacZTRConstraintI* ct);
  // Runs f; false when it failed the propagation.
  bool run(const std::function<void()>& f);
  std::vector<Domain> domains() const;
};

// The domains after adding the constraint, or false on failure.
bool Propagate(const std::vector<Domain>& domains, const BuildCt& build, std::vector<Domain>* out);

// Every solution of `holds` over `domains` survives propagation, and each
// full assignment is accepted exactly when `holds` says so.
void CheckSound(const std::vector<Domain>& domains, const BuildCt& build, const Holds& holds);

// Random domains over [lo, hi]: each value kept with probability keep, at
// least one value per domain.
std::vector<Domain> RandomDomains(std::mt19937& rng, int count, long lo, long hi, double keep);

}  // namespace kal_test

namespace kal_test {

// Holds an expression within [lo, hi]: woken by the expression's
// dependencies, it narrows the expression, which narrows its operands.
class ExprRangeCt : public QacZTRConstraintI {
public:
  ExprRangeCt(QacZTRIntExpI* e, long lo, long hi) : QacZTRConstraintI(e->getManager()), _e(e), _lo(lo), _hi(hi) {}
  void post() override { _e->markDependency(this); }
  void propagate() override { _e->setRange(_lo, _hi); }

private:
  QacZTRIntExpI* _e;
  long _lo;
  long _hi;
};

}  // namespace kal_test

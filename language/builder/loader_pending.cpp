// Visits and services whose modelling objects this build does not have yet:
// stepwise functions, cumul and
// state functions. Each raises an internal error naming what is missing.
#include "language/builder/loader.h"

namespace {
[[noreturn]] void NotAvailable(const char* what) { throw QorKalInternal("not available in this build", what); }
}  // namespace

void QorKalLoader::visitStepwise(const QorKalStepwiseExpression&) { NotAvailable("stepwise functions"); }
void QorKalLoader::visitStepwiseAggregate(const QorKalStepwiseAggregateExpression&) {
  NotAvailable("stepwise functions");
}

void QorKalLoader::newStepwiseFunction(const QorKalType&, const char*, QorKalValue&) const {
  NotAvailable("stepwise functions");
}
void QorKalLoader::newCumulFunction(const QorKalType&, const char*, QorKalValue&) const {
  NotAvailable("cumul functions");
}
void QorKalLoader::newStateFunction(const QorKalType&, const char*, QorKalValue&) const {
  NotAvailable("state functions");
}
void QorKalLoader::newStateFunction(const QorKalType&, const char*, const QorKalValue&, QorKalValue&) const {
  NotAvailable("state functions");
}

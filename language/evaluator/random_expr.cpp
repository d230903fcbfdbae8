#include "language/evaluator/random_expr.h"

#include <cstdlib>
#include <ostream>

#include "language/evaluator/extract_common.h"
#include "language/evaluator/normalizer.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/random.h"
#include "modelling/objects/env_services.h"

QOR_CP_HOOKS_IMPL(QorIntRandomExprI)

QorIntRandomExprI::QorIntRandomExprI(QorEnvI* env, QorRandomBaseI* random, QorIntExprI* bound, const char* name)
    : QorIntExprI(env, name), _random(random), _bound(bound) {
  _bound->incrExprUsed();
}

QorIntRandomExprI::~QorIntRandomExprI() { QorReleaseExpr(_env, _bound); }

QorExtractableI* QorIntRandomExprI::makeClone(QorEnvI* env) const {
  return new (env) QorIntRandomExprI(env, _random, QorCloneOf(env, _bound));
}

void QorIntRandomExprI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  v->visitChildren(this, _bound);
  v->endVisit(this);
}

void QorIntRandomExprI::display(std::ostream& os) const {
  os << "rand(";
  _bound->display(os);
  os << ")";
}

double QorIntRandomExprI::eval(QorAlgorithm alg) const {
  long n = static_cast<long>(_bound->eval(alg));
  if (n == 0) throw QorWrongUsage("Modulo by 0");
  return static_cast<double>(std::rand() % n);
}

QorEvalIntRandomExprI::QorEvalIntRandomExprI(QorAdvModelEvaluatorI* ev, QorIntRandomExprI* object,
                                             QorEvalIntExprI* b)
    : QorEvalIntExprI(ev, object), bound(b) {
  bound->addObserver(this);
  QorEvalObserveCount(ev, this);
}

void QorEvalIntRandomExprI::normalize(QorEvalNormalizer& normalizer) { bound->normalize(normalizer); }

void QorEvalIntRandomExprI::accept(QorEvalExprVisitor* visitor) const {
  visitor->visit(this);
  visitor->visitChildren(this, bound);
}

// One draw per computation; an unbound bound leaves the whole range of draws.
void QorEvalIntRandomExprI::computeRange() {
  if (!bound->isBound()) {
    min = 0;
    max = bound->getMax() > 0 ? bound->getMax() - 1 : 0;
    return;
  }
  auto* object = static_cast<QorIntRandomExprI*>(extractable);
  min = max = object->getRandom()->getInt(bound->getMin());
}

void QorEvalIntRandomExprI::setRangeInternal(long, long) {}

namespace {

QorEvalExprI* extractRandom(QorAdvModelEvaluatorI* ev, const QorIntRandomExprI* o) {
  QorEvalIntExprI* bound = QorEvalIntChild(ev, o->getBound());
  return QorEvalMake<QorEvalIntRandomExprI>(ev, static_cast<QorIntRandomExprI*>(QorEvalMutable(o)), bound);
}

}  // namespace

void QorEvalRegisterRandomExtractors(QorEvalExtractorTable& table) {
  QorEvalRegisterExtractor<QorIntRandomExprI, extractRandom>(table);
}

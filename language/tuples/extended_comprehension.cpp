#include "language/tuples/extended_comprehension.h"

#include <ostream>

#include "language/elements/map_helper.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_expr.h"
#include "modelling/objects/any_expr.h"
#include "modelling/objects/env_services.h"

QOR_CP_HOOKS_IMPL(QorExtendedComprehensionI)

namespace {
// The generators of a handle array, copied into env's memory.
QorGeneratorI** copyGenerators(QorEnvI* env, const QorGeneratorArray& generators, long& count) {
  count = generators.getImpl() ? generators.getSize() : 0;
  if (count < 1) throw QorEmptyHandleException();
  auto** copy = static_cast<QorGeneratorI**>(env->alloc(count * sizeof(QorGeneratorI*)));
  for (long i = 0; i < count; ++i) copy[i] = generators[i];
  return copy;
}

long countOf(const QorGeneratorArray& generators) { return generators.getImpl() ? generators.getSize() : 0; }
}  // namespace

QorExtendedComprehensionI::QorExtendedComprehensionI(QorEnvI* env, QorGeneratorArray generators,
                                                     QorExtractableI* body)
    : QorComprehensionI(env, countOf(generators),
                        [&] {
                          long n = 0;
                          return copyGenerators(env, generators, n);
                        }()),
      _body(body),
      _bodyKind(NoBody) {
  lockExtentExpr(body);
}

QorExtendedComprehensionI::QorExtendedComprehensionI(QorEnvI* env, long count, QorGeneratorI** generators,
                                                     QorExtractableI* body)
    : QorComprehensionI(env, count, generators), _body(body), _bodyKind(NoBody) {
  lockExtentExpr(body);
}

QorExtendedComprehensionI::~QorExtendedComprehensionI() { releaseExtentExpr(_body); }

void QorExtendedComprehensionI::lockExtentExpr(QorExtractableI* body) {
  if (!body) return;
  if (body->isType(QorIntExprI::GetTypeInfo())) {
    static_cast<QorIntExprI*>(body)->incrExprUsed();
    _bodyKind = IntBody;
  } else if (body->isNumExpr()) {
    static_cast<QorNumExprI*>(body)->incrExprUsed();
    _bodyKind = NumBody;
  } else if (body->isAnyExpr()) {
    static_cast<QorAnyExprI*>(body)->incrExprUsed();
    _bodyKind = AnyBody;
  }
}

void QorExtendedComprehensionI::releaseExtentExpr(QorExtractableI* body) {
  if (!body) return;
  switch (_bodyKind) {
    case IntBody:
    case NumBody: _env->release(static_cast<QorNumExprI*>(body)); break;
    case AnyBody: QorReleaseAnyExpr(_env, static_cast<QorAnyExprI*>(body)); break;
    default: break;
  }
  _bodyKind = NoBody;
}

QorExtractableI* QorExtendedComprehensionI::makeClone(QorEnvI* env) const {
  const long count = getCount();
  auto** gens = static_cast<QorGeneratorI**>(env->alloc(count * sizeof(QorGeneratorI*)));
  for (long i = 0; i < count; ++i) {
    QorGeneratorI* source = getGenerator(i);
    QorGeneratorI* g = QorCloneOf(env, source);
    for (QorGeneratorI::FilterCell* c = source->getFirstFilter(); c; c = c->next) g->suchThat(QorCloneOf(env, c->filter));
    gens[i] = g;
  }
  QorExtractableI* body = _body ? QorCloneOf(env, _body) : nullptr;
  return new (env) QorExtendedComprehensionI(env, count, gens, body);
}

void QorExtendedComprehensionI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  for (long i = 0; i < getCount(); ++i) v->visitChildren(this, getGenerator(i));
  if (_body) v->visitChildren(this, _body);
  v->endVisit(this);
}

void QorExtendedComprehensionI::display(std::ostream& os) const {
  if (_body) _body->display(os);
  os << " | ";
  QorComprehensionI::display(os);
}

#include "language/tuples/aggregate_set_exprs.h"

#include <ostream>

#include "language/arrays/end_collection.h"
#include "language/tuples/tupleset_refcolumn.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/objects/env_services.h"

namespace {

void displayForm(std::ostream& out, QorAggregateSetKind kind, const QorExtendedComprehensionI* c) {
  QorExtractableI* body = c->getBody();
  switch (kind) {
    case QorAggregateSetForm:
      out << "{ ";
      if (body) body->display(out);
      out << " | ";
      c->displayGenerators(out);
      out << " }";
      break;
    case QorAggregateUnionForm:
    case QorAggregateInterForm:
      out << (kind == QorAggregateUnionForm ? "union (" : "inter (");
      c->displayGenerators(out);
      out << ") ";
      if (body) body->display(out);
      break;
  }
}

QorExtendedComprehensionI* cloneOf(QorEnvI* env, QorExtendedComprehensionI* c) {
  return static_cast<QorExtendedComprehensionI*>(env->getClone(c));
}

const QorTupleSchemaI* bodySchema(const QorExtendedComprehensionI* c) {
  QorExtractableI* body = c->getBody();
  if (body && body->isType(QorSchemaExprI::GetTypeInfo())) return static_cast<QorSchemaExprI*>(body)->getSchema();
  return nullptr;
}

// The tuple-set references of source go to the clone, with the source's schema.
void copyTupleExtras(const QorTupleSetExprI* source, QorTupleSetExprI* clone, QorEnvI* env) {
  const char* name = QorTupleSetReferencesPropertyI::TupleSetReferences;
  if (source->hasProperty(name))
    if (QorNamedPropertyI* p = source->getProperty(name))
      clone->addProperty(p->makeClone(QorMemoryManager(env->getGeneralAllocator())));
  if (source->getSchema()) clone->setSchema(source->getSchema());
}

void dropTupleExtras(QorTupleSetExprI* x) {
  if (x->hasProperty(QorTupleSetReferencesPropertyI::TupleSetReferences))
    x->removeProperty(QorTupleSetReferencesPropertyI::TupleSetReferences);
}

}  // namespace

#define QOR_AGGREGATE_SET_IMPL(X)                                                          \
  QOR_CP_HOOKS_IMPL(X)                                                                     \
  X::X(QorExtendedComprehensionI* comprehension)                                           \
      : Base(comprehension->getEnv()), _comprehension(comprehension) {                     \
    _comprehension->incrExprUsed();                                                        \
  }                                                                                        \
  X::~X() { QorReleaseComprehension(_env, _comprehension); }                               \
  QorExtractableI* X::makeClone(QorEnvI* env) const {                                      \
    return new (env) X(cloneOf(env, _comprehension));                                      \
  }                                                                                        \
  void X::visitSubExtractables(QorExtractableVisitor* visitor) {                           \
    visitor->beginVisit(this);                                                             \
    visitor->visitChildren(this, _comprehension);                                          \
    visitor->endVisit(this);                                                               \
  }                                                                                        \
  void X::display(std::ostream& out) const { displayForm(out, kind, _comprehension); }

#define Base QorIntCollectionExprI
QOR_AGGREGATE_SET_IMPL(QorIntAggregateSetExprI)
QOR_AGGREGATE_SET_IMPL(QorIntAggregateUnionSetExprI)
QOR_AGGREGATE_SET_IMPL(QorIntAggregateInterSetExprI)
#undef Base
#define Base QorNumCollectionExprI
QOR_AGGREGATE_SET_IMPL(QorNumAggregateSetExprI)
QOR_AGGREGATE_SET_IMPL(QorNumAggregateUnionSetExprI)
QOR_AGGREGATE_SET_IMPL(QorNumAggregateInterSetExprI)
#undef Base
#define Base QorSymbolCollectionExprI
QOR_AGGREGATE_SET_IMPL(QorSymbolAggregateSetExprI)
QOR_AGGREGATE_SET_IMPL(QorSymbolAggregateUnionSetExprI)
QOR_AGGREGATE_SET_IMPL(QorSymbolAggregateInterSetExprI)
#undef Base
#undef QOR_AGGREGATE_SET_IMPL

#define QOR_AGGREGATE_SET_EVAL(X, Text)                                                   \
  double X::eval(QorAlgorithm) const {                                                     \
    throw QorWrongUsage(Text "::eval : a collection expression cannot be evaluated to a number."); \
  }
QOR_AGGREGATE_SET_EVAL(QorIntAggregateSetExprI, "QorIntAggregateSetExprI")
QOR_AGGREGATE_SET_EVAL(QorIntAggregateUnionSetExprI, "QorIntAggregateSetExprI")
QOR_AGGREGATE_SET_EVAL(QorIntAggregateInterSetExprI, "QorIntAggregateSetExprI")
QOR_AGGREGATE_SET_EVAL(QorNumAggregateSetExprI, "QorNumAggregateSetExprI")
QOR_AGGREGATE_SET_EVAL(QorNumAggregateUnionSetExprI, "QorNumAggregateSetExprI")
QOR_AGGREGATE_SET_EVAL(QorNumAggregateInterSetExprI, "QorNumAggregateSetExprI")
#undef QOR_AGGREGATE_SET_EVAL

// ---- tuples ----

#define QOR_TUPLE_AGGREGATE_SET_COMMON(X)                                                  \
  QOR_CP_HOOKS_IMPL(X)                                                                     \
  void X::visitSubExtractables(QorExtractableVisitor* visitor) {                           \
    visitor->beginVisit(this);                                                             \
    visitor->visitChildren(this, _comprehension);                                          \
    visitor->endVisit(this);                                                               \
  }                                                                                        \
  void X::display(std::ostream& out) const { displayForm(out, kind, _comprehension); }

QOR_TUPLE_AGGREGATE_SET_COMMON(QorTupleAggregateSetExprI)
QOR_TUPLE_AGGREGATE_SET_COMMON(QorTupleAggregateUnionSetExprI)
QOR_TUPLE_AGGREGATE_SET_COMMON(QorTupleAggregateInterSetExprI)
#undef QOR_TUPLE_AGGREGATE_SET_COMMON

QorTupleAggregateSetExprI::QorTupleAggregateSetExprI(const QorTupleSchemaI* schema,
                                                     QorExtendedComprehensionI* comprehension)
    : QorTupleSetExprI(comprehension->getEnv()), _comprehension(comprehension) {
  _schema = schema;
  _comprehension->incrExprUsed();
  if (schema)
    if (QorEndCollectionCallbackI* cb = QorEndCollectionCallbackI::GetInstance(_env)) cb->shareCollection(schema);
}

QorTupleAggregateSetExprI::~QorTupleAggregateSetExprI() {
  QorReleaseComprehension(_env, _comprehension);
  dropTupleExtras(this);
  if (_schema && !_env->isEnding())
    if (QorEndCollectionCallbackI* cb = QorEndCollectionCallbackI::GetInstance(_env)) cb->endCollection(_schema);
}

QorExtractableI* QorTupleAggregateSetExprI::makeClone(QorEnvI* env) const {
  auto* clone = new (env) QorTupleAggregateSetExprI(_schema, cloneOf(env, _comprehension));
  copyTupleExtras(this, clone, env);
  return clone;
}

QorTupleAggregateUnionSetExprI::QorTupleAggregateUnionSetExprI(QorExtendedComprehensionI* comprehension)
    : QorTupleSetExprI(comprehension->getEnv()), _comprehension(comprehension) {
  _schema = bodySchema(comprehension);
  _comprehension->incrExprUsed();
}

QorTupleAggregateUnionSetExprI::~QorTupleAggregateUnionSetExprI() {
  QorReleaseComprehension(_env, _comprehension);
  dropTupleExtras(this);
}

QorExtractableI* QorTupleAggregateUnionSetExprI::makeClone(QorEnvI* env) const {
  auto* clone = new (env) QorTupleAggregateUnionSetExprI(cloneOf(env, _comprehension));
  copyTupleExtras(this, clone, env);
  return clone;
}

QorTupleAggregateInterSetExprI::QorTupleAggregateInterSetExprI(QorExtendedComprehensionI* comprehension)
    : QorTupleSetExprI(comprehension->getEnv()), _comprehension(comprehension) {
  _schema = bodySchema(comprehension);
  _comprehension->incrExprUsed();
}

QorTupleAggregateInterSetExprI::~QorTupleAggregateInterSetExprI() {
  QorReleaseComprehension(_env, _comprehension);
  dropTupleExtras(this);
}

QorExtractableI* QorTupleAggregateInterSetExprI::makeClone(QorEnvI* env) const {
  auto* clone = new (env) QorTupleAggregateInterSetExprI(cloneOf(env, _comprehension));
  copyTupleExtras(this, clone, env);
  return clone;
}

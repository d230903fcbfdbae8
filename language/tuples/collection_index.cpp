#include "language/tuples/collection_index.h"

#include <ostream>

#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"

#define QOR_COLLECTION_INDEX_IMPL(X)                                                                       \
  QOR_CP_HOOKS_IMPL(X)                                                                                     \
  QorExtractableI* X::makeClone(QorEnvI* env) const { return new (env) X(env, getName()); }               \
  void X::visitSubExtractables(QorExtractableVisitor* visitor) {                                           \
    visitor->beginVisit(this);                                                                             \
    visitor->endVisit(this);                                                                               \
  }                                                                                                        \
  void X::display(std::ostream& out) const { out << (getName() ? getName() : "?X"); }                      \
  double X::eval(QorAlgorithm) const {                                                                     \
    throw QorWrongUsage(#X "::eval : a collection expression cannot be evaluated to a number.");           \
  }
QOR_COLLECTION_INDEX_IMPL(QorIntCollectionIndexI)
QOR_COLLECTION_INDEX_IMPL(QorNumCollectionIndexI)
QOR_COLLECTION_INDEX_IMPL(QorSymbolCollectionIndexI)
#undef QOR_COLLECTION_INDEX_IMPL

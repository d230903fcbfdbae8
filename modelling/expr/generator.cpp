#include "modelling/expr/generator.h"

#include <ostream>

#include "modelling/constraints/constraint.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/objects/env_services.h"

QOR_CP_HOOKS_IMPL(QorGeneratorI)
QOR_CP_HOOKS_IMPL(QorComprehensionI)

namespace {

// Ends a use-counted object whose last use went.
void endCounted(QorEnvI* env, QorExtractableI* x) {
  if (env->getActiveBin())
    env->removeFromAllAndDestroy(x, 0);
  else
    env->destroy(x, 0, 1);
}

}  // namespace

// Through the environment: one destroyed earlier in the same removal is skipped.
void QorReleaseGenerator(QorEnvI* env, QorGeneratorI* g) {
  if (g) env->release(g);
}

void QorReleaseComprehension(QorEnvI* env, QorComprehensionI* c) {
  if (c) env->release(c);
}

QorGeneratorI::~QorGeneratorI() {
  FilterCell* c = _first;
  while (c) {
    FilterCell* n = c->next;
    _filterEnv->free(c, sizeof(FilterCell));
    c = n;
  }
  _first = nullptr;
  _tail = &_first;
}

QorGeneratorI* QorGeneratorI::suchThat(QorConstraintI* filter) {
  QorEnvI* env = filter->getEnv();
  if (!_filterEnv) _filterEnv = env;
  env->saveValue(reinterpret_cast<void**>(_tail));
  env->saveValue(reinterpret_cast<void**>(&_tail));
  FilterCell* c = static_cast<FilterCell*>(_filterEnv->alloc(sizeof(FilterCell)));
  c->next = nullptr;
  c->filter = filter;
  *_tail = c;
  _tail = &c->next;
  return this;
}

QorGeneratorI* QorGeneratorI::suchThat(long value) { return suchThat(new (_env) QorConstConstraintI(_env, value)); }

void QorGeneratorI::displayFilters(std::ostream& os) const {
  if (!_first) return;
  os << " / (";
  for (FilterCell* c = _first; c; c = c->next) {
    if (c != _first) os << " && ";
    c->filter->display(os);
  }
  os << ")";
}

void QorGeneratorI::visitSubExtractables(QorExtractableVisitor* v) {
  for (FilterCell* c = _first; c; c = c->next) v->visitChildren(this, c->filter);
}

void QorGeneratorI::atRemove(QorExtractableI* removed, void* data) {
  if (_env->getDeleterMode()) return;
  if (_first) {
    FilterCell** link = &_first;
    while (*link) {
      FilterCell* c = *link;
      if (c->filter->isMarkedForRemoval()) {
        *link = c->next;
        _filterEnv->free(c, sizeof(FilterCell));
      } else {
        link = &c->next;
      }
    }
    _tail = link;
  }
  QorExtractableI::atRemove(removed, data);
}

void QorGeneratorI::end() {
  if (_id < 0) return;
  if (--_used > 0) return;
  endCounted(_env, this);
}

void QorGeneratorI::release() {
  if (_env->isEnding()) return;
  end();
}

// --- comprehensions ------------------------------------------------------------------------

QorComprehensionI::QorComprehensionI(QorEnvI* env, long count, QorGeneratorI** generators)
    : QorExtractableI(env), _used(0), _count(count), _generators(generators) {
  if (count < 1) {
    env->finit(this);
    throw QorEmptyHandleException();
  }
  for (long i = 0; i < count; ++i) _generators[i]->incrExprUsed();
}

QorComprehensionI* QorComprehensionI::Make(QorEnvI* env, long count, QorGeneratorI* const* generators) {
  if (count < 1) throw QorEmptyHandleException();
  QorGeneratorI** copy = static_cast<QorGeneratorI**>(env->alloc(count * sizeof(QorGeneratorI*)));
  for (long i = 0; i < count; ++i) copy[i] = generators[i];
  return new (env) QorComprehensionI(env, count, copy);
}

QorComprehensionI::~QorComprehensionI() {
  for (long i = 0; i < _count; ++i) QorReleaseGenerator(_env, _generators[i]);
  if (_generators) _env->free(_generators, _count * sizeof(QorGeneratorI*));
  _generators = nullptr;
}

QorExtractableI* QorComprehensionI::makeClone(QorEnvI* env) const {
  QorGeneratorI** gens = static_cast<QorGeneratorI**>(env->alloc(_count * sizeof(QorGeneratorI*)));
  for (long i = 0; i < _count; ++i) {
    QorGeneratorI* g = QorCloneOf(env, _generators[i]);
    for (QorGeneratorI::FilterCell* c = _generators[i]->getFirstFilter(); c; c = c->next)
      g->suchThat(QorCloneOf(env, c->filter));
    gens[i] = g;
  }
  return new (env) QorComprehensionI(env, _count, gens);
}

void QorComprehensionI::visitSubExtractables(QorExtractableVisitor* v) {
  v->beginVisit(this);
  for (long i = 0; i < _count; ++i) v->visitChildren(this, _generators[i]);
  v->endVisit(this);
}

void QorComprehensionI::end() {
  if (_id < 0) return;
  if (--_used > 0) return;
  endCounted(_env, this);
}

void QorComprehensionI::release() {
  if (_env->isEnding()) return;
  end();
}

void QorComprehensionI::display(std::ostream& os) const {
  for (long i = 0; i < _count; ++i) {
    if (i) os << ", ";
    _generators[i]->display(os);
  }
}

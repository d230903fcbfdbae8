#include "engine/api/search_phases.h"

#include <cstring>
#include <ostream>

#include "engine/api/qorcp_engine.h"
#include "engine/api/qorsolver.h"
#include "modelling/env/env.h"
#include "modelling/objects/extractable.h"

// ---------------------------------------------------------------------------
// Choosers

long QorIntVarChooserI::choose(QorCPEngine, QorIntVarArray) { return -1; }

long QorIntValueChooserI::choose(QorCPEngine engine, QorIntVarArray vars, long index) {
  return engine.getMin(vars(index));
}

namespace {
template <class Handle>
QorArrayI* oneSelector(QorEnvI* env, Handle selector) {
  QorGenAlloc* alloc = env->getGeneralAllocator();
  QorArrayI* a = new (alloc) QorArrayI(alloc, 0, sizeof(void*));
  a->add(selector.getImpl());
  return a;
}
template <class Handle>
QorArrayI* copySelectors(QorEnvI* env, const QorArray<Handle>& selectors) {
  QorGenAlloc* alloc = env->getGeneralAllocator();
  QorArrayI* a = new (alloc) QorArrayI(alloc, 0, sizeof(void*));
  for (long i = 0; i < selectors.getSize(); ++i) a->add(selectors[i].getImpl());
  return a;
}
}  // namespace

QorIntVarEvalChooserI::QorIntVarEvalChooserI(QorEnvI* env, QorVarSelector selector)
    : QorIntVarChooserI(env), _selectors(oneSelector(env, selector)) {}
QorIntVarEvalChooserI::QorIntVarEvalChooserI(QorEnvI* env, QorArray<QorVarSelector> selectors)
    : QorIntVarChooserI(env), _selectors(copySelectors(env, selectors)) {}
QorIntVarEvalChooserI::~QorIntVarEvalChooserI() { delete _selectors; }
long QorIntVarEvalChooserI::choose(QorCPEngine, QorIntVarArray) { return -1; }

QorIntValueEvalChooserI::QorIntValueEvalChooserI(QorEnvI* env, QorValueSelector selector)
    : QorIntValueChooserI(env), _selectors(oneSelector(env, selector)) {}
QorIntValueEvalChooserI::QorIntValueEvalChooserI(QorEnvI* env, QorArray<QorValueSelector> selectors)
    : QorIntValueChooserI(env), _selectors(copySelectors(env, selectors)) {}
QorIntValueEvalChooserI::~QorIntValueEvalChooserI() { delete _selectors; }
long QorIntValueEvalChooserI::choose(QorCPEngine, QorIntVarArray, long) { return 0; }

// A chooser over no selector or an empty one: its environment cannot be
// told, so it is refused rather than read through a null pointer.
namespace {
QorEnvI* envOf(QorVarValueSelectorI* selector, const char* who) {
  if (!selector) throw QorCP::EmptyHandle((std::string(who) + " - empty selector handle").c_str());
  return selector->getEnv();
}
template <class Handle>
QorEnvI* envOf(const QorArray<Handle>& selectors, const char* who) {
  if (QorEnvI* env = selectors.getEnvI()) return env;
  throw QorCP::EmptyHandle((std::string(who) + " - empty selector array handle").c_str());
}
}  // namespace

QorIntVarChooser::QorIntVarChooser(QorVarSelector selector)
    : QorIntVarChooser(QorEnv(envOf(selector.getImpl(), "QorIntVarChooser")), selector) {}
QorIntVarChooser::QorIntVarChooser(QorArray<QorVarSelector> selectors)
    : QorIntVarChooser(QorEnv(envOf(selectors, "QorIntVarChooser")), selectors) {}
QorIntVarChooser::QorIntVarChooser(QorEnv env, QorVarSelector selector)
    : _impl(new (env.getImpl()) QorIntVarEvalChooserI(env.getImpl(), selector)) {}
QorIntVarChooser::QorIntVarChooser(QorEnv env, QorArray<QorVarSelector> selectors)
    : _impl(new (env.getImpl()) QorIntVarEvalChooserI(env.getImpl(), selectors)) {}

void QorIntVarChooser::end() {
  if (_impl) delete _impl;
  _impl = nullptr;
}

QorIntValueChooser::QorIntValueChooser(QorValueSelector selector)
    : QorIntValueChooser(QorEnv(envOf(selector.getImpl(), "QorIntValueChooser")), selector) {}
QorIntValueChooser::QorIntValueChooser(QorArray<QorValueSelector> selectors)
    : QorIntValueChooser(QorEnv(envOf(selectors, "QorIntValueChooser")), selectors) {}
QorIntValueChooser::QorIntValueChooser(QorEnv env, QorValueSelector selector)
    : _impl(new (env.getImpl()) QorIntValueEvalChooserI(env.getImpl(), selector)) {}
QorIntValueChooser::QorIntValueChooser(QorEnv env, QorArray<QorValueSelector> selectors)
    : _impl(new (env.getImpl()) QorIntValueEvalChooserI(env.getImpl(), selectors)) {}

void QorIntValueChooser::end() {
  if (_impl) delete _impl;
  _impl = nullptr;
}

// ---------------------------------------------------------------------------
// Search phases

namespace {
QorExtractableArray copyOf(QorGenAlloc* alloc, const QorExtractableArray& vars) {
  if (!vars.getImpl()) return QorExtractableArray();
  QorArrayI* copy = new (alloc) QorArrayI(alloc, 0, sizeof(void*));
  copy->addArray(vars.getImpl());
  return QorExtractableArray(copy);
}
}  // namespace

QorSearchPhaseI::QorSearchPhaseI(QorGenAlloc* alloc, QorIntVarArray vars, QorIntVarChooserI* varChooser,
                                 QorIntValueChooserI* valueChooser)
    : _alloc(alloc), _kind(IntegerPhase), _vars(copyOf(alloc, vars)), _first(varChooser), _second(valueChooser) {}

QorSearchPhaseI::QorSearchPhaseI(QorGenAlloc* alloc, unsigned kind, QorExtractableArray vars, void* first,
                                 void* second)
    : _alloc(alloc), _kind(kind), _vars(copyOf(alloc, vars)), _first(first), _second(second) {}

QorSearchPhaseI::~QorSearchPhaseI() {
  _vars.end();
  if (_name) _alloc->free(_name, std::strlen(_name) + 1);
}

void QorSearchPhaseI::operator delete(QorSearchPhaseI* p, std::destroying_delete_t) {
  QorGenAlloc* alloc = p->_alloc;
  p->~QorSearchPhaseI();
  alloc->free(p, sizeof(QorSearchPhaseI));
}

void QorSearchPhaseI::setName(const char* name) {
  if (_name) _alloc->free(_name, std::strlen(_name) + 1);
  _name = nullptr;
  if (!name) return;
  const size_t n = std::strlen(name) + 1;
  _name = static_cast<char*>(_alloc->alloc(n));
  std::memcpy(_name, name, n);
}

void QorPrintVarList(std::ostream& os, const QorExtractableArray& vars) {
  os << "[";
  const long n = vars.getSize();
  for (long i = 0; i < n; ++i) {
    if (i > 0) os << "," << (i % 10 == 0 ? "\n" : " ");
    if (QorExtractableI* x = vars[i]) x->display(os);
  }
  os << "]";
}

void QorSearchPhaseI::print(std::ostream& os) const {
  auto list = [&]() {
    if (_vars.getImpl())
      QorPrintVarList(os, _vars);
    else
      os << "<all>";
  };
  switch (_kind) {
    case IntegerPhase:
      os << "  > Vars = ";
      list();
      os << "\n  > Variable selection";
      if (_first)
        os << " with varChooser: " << _first;
      else
        os << " 0";
      os << "\n  > Value selection";
      if (_second)
        os << " with valueChooser: " << _second;
      else
        os << " 0";
      os << "\n";
      break;
    case SetTimesPhase:
      os << "  > Set Times, Intervals = ";
      list();
      os << "\n";
      break;
    case SetStatusesPhase:
      os << "  > Set Statuses, Intervals = ";
      list();
      os << "\n";
      break;
    case RankPhase:
      os << "  > Rank, Sequences = ";
      list();
      os << "\n";
      break;
    default:
      break;
  }
}

namespace {
const char* const PhaseBuilder = "QorSearchPhase::QorSearchPhase - ";
[[noreturn]] void refuse(const char* what) { throw QorCP::Exception(-1, (std::string(PhaseBuilder) + what).c_str()); }
// Checked after the arguments: an empty environment has no allocator.
QorGenAlloc* allocOf(const QorEnv& env) {
  if (!env.getImpl()) refuse("empty QorEnv handle");
  return env.getImpl()->getGeneralAllocator();
}
}  // namespace

QorSearchPhase::QorSearchPhase(QorEnv env, QorIntVarArray vars, QorIntVarChooser varChooser,
                               QorIntValueChooser valueChooser) {
  if (!vars.getImpl()) refuse("empty QorIntVarArray handle");
  if (!varChooser.getImpl()) refuse("empty QorIntVarChooser handle");
  if (!valueChooser.getImpl()) refuse("empty QorIntValueChooser handle");
  QorGenAlloc* alloc = allocOf(env);
  _impl = new (alloc) QorSearchPhaseI(alloc, vars, varChooser.getImpl(), valueChooser.getImpl());
}

QorSearchPhase::QorSearchPhase(QorEnv env, QorIntVarArray vars) {
  if (!vars.getImpl()) refuse("empty QorIntVarArray handle");
  QorGenAlloc* alloc = allocOf(env);
  _impl = new (alloc) QorSearchPhaseI(alloc, vars, nullptr, nullptr);
}

QorSearchPhase::QorSearchPhase(QorEnv env, QorIntVarChooser varChooser, QorIntValueChooser valueChooser) {
  if (!varChooser.getImpl()) refuse("empty QorIntVarChooser handle");
  if (!valueChooser.getImpl()) refuse("empty QorIntValueChooser handle");
  QorGenAlloc* alloc = allocOf(env);
  _impl = new (alloc) QorSearchPhaseI(alloc, QorIntVarArray(), varChooser.getImpl(), valueChooser.getImpl());
}

void QorSearchPhase::end() {
  if (_impl) delete _impl;
  _impl = nullptr;
}

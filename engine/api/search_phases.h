// Variable and value choosers and the search phases of the modelling layer.
// They describe a search; the phase extraction turns them into the engine
// model. A user chooser derives from QorIntVarChooserI or QorIntValueChooserI
// and overrides choose; the engine calls it during search.
#pragma once

#include <iosfwd>

#include "engine/api/search_evals.h"
#include "modelling/search/qor_array.h"

class QorCPEngine;

// ---------------------------------------------------------------------------
// Choosers

class QorIntVarChooserI : public QorExtensibleRttiEnvObjectI {
  QOR_RTTI_DECL(QorIntVarChooserI, QorExtensibleRttiEnvObjectI)
 public:
  explicit QorIntVarChooserI(QorEnvI* env) : QorExtensibleRttiEnvObjectI(env) {}
  // The index in vars of the variable to branch on, -1 when all are fixed.
  // The base body answers -1.
  virtual long choose(QorCPEngine engine, QorIntVarArray vars) = 0;
};

class QorIntValueChooserI : public QorExtensibleRttiEnvObjectI {
  QOR_RTTI_DECL(QorIntValueChooserI, QorExtensibleRttiEnvObjectI)
 public:
  explicit QorIntValueChooserI(QorEnvI* env) : QorExtensibleRttiEnvObjectI(env) {}
  // The value to try for vars[index]. The base body answers the smallest
  // value of its current domain.
  virtual long choose(QorCPEngine engine, QorIntVarArray vars, long index) = 0;
};

// A chooser that applies its selectors in order, each narrowing what the one
// before left. The selectors are shared, not owned.
class QorIntVarEvalChooserI : public QorIntVarChooserI {
  QOR_RTTI_DECL(QorIntVarEvalChooserI, QorIntVarChooserI)
 public:
  QorIntVarEvalChooserI(QorEnvI* env, QorVarSelector selector);
  QorIntVarEvalChooserI(QorEnvI* env, QorArray<QorVarSelector> selectors);
  ~QorIntVarEvalChooserI() override;
  long choose(QorCPEngine engine, QorIntVarArray vars) override;
  long getSize() const { return _selectors->getSize(); }
  QorVarSelectorI* getSelector(long i) const { return _selectors->at<QorVarSelectorI*>(i); }

 private:
  QorArrayI* _selectors;
};

class QorIntValueEvalChooserI : public QorIntValueChooserI {
  QOR_RTTI_DECL(QorIntValueEvalChooserI, QorIntValueChooserI)
 public:
  QorIntValueEvalChooserI(QorEnvI* env, QorValueSelector selector);
  QorIntValueEvalChooserI(QorEnvI* env, QorArray<QorValueSelector> selectors);
  ~QorIntValueEvalChooserI() override;
  long choose(QorCPEngine engine, QorIntVarArray vars, long index) override;
  long getSize() const { return _selectors->getSize(); }
  QorValueSelectorI* getSelector(long i) const { return _selectors->at<QorValueSelectorI*>(i); }

 private:
  QorArrayI* _selectors;
};

class QorIntVarChooser {
 public:
  QorIntVarChooser(QorIntVarChooserI* impl = nullptr) : _impl(impl) {}
  QorIntVarChooser(QorVarSelector selector);
  QorIntVarChooser(QorArray<QorVarSelector> selectors);
  QorIntVarChooser(QorEnv env, QorVarSelector selector);
  QorIntVarChooser(QorEnv env, QorArray<QorVarSelector> selectors);
  QorIntVarChooserI* getImpl() const { return _impl; }
  // Frees the selector container, not the selectors.
  void end();

 private:
  QorIntVarChooserI* _impl;
};

class QorIntValueChooser {
 public:
  QorIntValueChooser(QorIntValueChooserI* impl = nullptr) : _impl(impl) {}
  QorIntValueChooser(QorValueSelector selector);
  QorIntValueChooser(QorArray<QorValueSelector> selectors);
  QorIntValueChooser(QorEnv env, QorValueSelector selector);
  QorIntValueChooser(QorEnv env, QorArray<QorValueSelector> selectors);
  QorIntValueChooserI* getImpl() const { return _impl; }
  void end();

 private:
  QorIntValueChooserI* _impl;
};

// ---------------------------------------------------------------------------
// Search phases

// Only named: no class of the system defines them.
class QorIntervalVarChooserI;
class QorIntervalVarStatusChooserI;
class QorIntervalSequenceVarChooserI;

class QorSearchPhaseI {
 public:
  // Kinds of the modelling layer (the engine model numbers them otherwise).
  enum Kind : unsigned { IntegerPhase = 0, SetTimesPhase = 1, SetStatusesPhase = 2, RankPhase = 3 };

  static void* operator new(size_t size, QorGenAlloc* alloc) { return alloc->alloc(size); }
  static void operator delete(void*, QorGenAlloc*) {}
  static void operator delete(QorSearchPhaseI* p, std::destroying_delete_t);

  // Integer variables (vars may be empty for all the others); the choosers
  // are shared.
  QorSearchPhaseI(QorGenAlloc* alloc, QorIntVarArray vars, QorIntVarChooserI* varChooser,
                  QorIntValueChooserI* valueChooser);
  // Interval or sequence variables of the given kind; the chooser pointers
  // are kept opaque.
  QorSearchPhaseI(QorGenAlloc* alloc, unsigned kind, QorExtractableArray vars, void* first, void* second);
  ~QorSearchPhaseI();

  QorGenAlloc* getAllocator() const { return _alloc; }
  void setName(const char* name);
  const char* getName() const { return _name; }
  void setObject(void* object) { _object = object; }
  void* getObject() const { return _object; }
  unsigned getKind() const { return _kind; }
  // The phase's own copy, empty when the phase names no variable.
  QorExtractableArray getVars() const { return _vars; }
  QorIntVarArray getIntVars() const { return QorIntVarArray(_vars.getImpl()); }
  QorIntVarChooserI* getVarChooser() const {
    return _kind == IntegerPhase ? static_cast<QorIntVarChooserI*>(_first) : nullptr;
  }
  QorIntValueChooserI* getValueChooser() const {
    return _kind == IntegerPhase ? static_cast<QorIntValueChooserI*>(_second) : nullptr;
  }
  void print(std::ostream& os) const;

 private:
  QorGenAlloc* _alloc;
  char* _name = nullptr;
  void* _object = nullptr;
  unsigned _kind;
  QorExtractableArray _vars;
  void* _first;
  void* _second;
};

class QorSearchPhase {
 public:
  QorSearchPhase(QorSearchPhaseI* impl = nullptr) : _impl(impl) {}
  QorSearchPhase(QorEnv env, QorIntVarArray vars, QorIntVarChooser varChooser, QorIntValueChooser valueChooser);
  QorSearchPhase(QorEnv env, QorIntVarArray vars);
  QorSearchPhase(QorEnv env, QorIntVarChooser varChooser, QorIntValueChooser valueChooser);
  QorSearchPhaseI* getImpl() const { return _impl; }
  void _setName(const char* name) const { _impl->setName(name); }
  const char* _getName() const { return _impl->getName(); }
  void _setObject(void* object) const { _impl->setObject(object); }
  void* _getObject() const { return _impl->getObject(); }
  void end();

 private:
  QorSearchPhaseI* _impl;
};

// Writes "[", the elements separated by ",", a blank or, after every tenth
// element, a line end, and "]".
void QorPrintVarList(std::ostream& os, const QorExtractableArray& vars);

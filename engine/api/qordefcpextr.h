// The CP solver's extractor plug-ins and the helper that answers value
// questions about model objects from the engine.
//
// Every solver owns one extractor manager. It holds a default plug-in, which
// gives the solver a plain evaluation helper, and a list of further plug-ins
// (the language's one among them). Helpers and plug-ins live in the solver's
// persistent allocator.
#pragma once

#include "modelling/env/plugin.h"
#include "modelling/env/rtti.h"

class QorAlgorithm;
class QorCPI;
class QorExtractableI;
class QorNumExprI;
class QorIntExprArg;
class QorNumExprArg;

// ---------------------------------------------------------------------------
// Evaluation helper
// ---------------------------------------------------------------------------

class QorCPEvalHelperI : public QorRtti {
  QOR_RTTI_DECL(QorCPEvalHelperI, QorRtti)
 public:
  explicit QorCPEvalHelperI(QorCPI* solver) : _solver(solver) {}
  ~QorCPEvalHelperI() override {}
  QorCPI* getSolver() const { return _solver; }

  // Kind tests the solver asks when it picks inference levels.
  virtual bool isAllDiffConstraint(const QorExtractableI* x) const;
  virtual bool isAllMinDistanceConstraint(const QorExtractableI* x) const;
  virtual bool isNoOverlapConstraint(const QorExtractableI* x) const;
  virtual bool isCountDifferentConstraint(const QorExtractableI* x) const;

  // Value of an expression that must not depend on decision variables.
  virtual long getIntValueWithCheck(QorIntExprArg e) const;
  virtual double getFloatValueWithCheck(QorNumExprArg e) const;

  // The array element an element expression with a known index stands for.
  virtual QorNumExprI* getSubstitution(const QorNumExprI* e) const;

  virtual double evalQorAdvExprPiecewiseLinearI(const QorExtractableI* e) const;

 protected:
  QorCPI* _solver;
};

// Hook entry point: the helper of the solver given as algorithm.
double QorCPEvalQorAdvExprPiecewiseLinearI(QorAlgorithm alg, const QorExtractableI* e);

// ---------------------------------------------------------------------------
// Extractor plug-ins and their manager
// ---------------------------------------------------------------------------

class QorZTRCPExtractorI : public QorRtti {
  QOR_RTTI_DECL(QorZTRCPExtractorI, QorRtti)
 public:
  explicit QorZTRCPExtractorI(QorCPI* solver) : _solver(solver), _next(nullptr) {}
  ~QorZTRCPExtractorI() override {}
  virtual void clear() {}
  // A new plug-in of the same kind for solver (this plug-in's own when null).
  virtual QorZTRCPExtractorI* makeCopy(QorCPI* solver) const;
  virtual void init() {}

  QorCPI* getSolver() const { return _solver; }
  QorZTRCPExtractorI* getNext() const { return _next; }
  void setNext(QorZTRCPExtractorI* next) { _next = next; }

 protected:
  // For plug-ins that own the solver's helper: a helper of another exact
  // kind is cleared (virtual clear), then a Helper is put in the empty slot.
  template <class Helper>
  void installHelper();
  // Ends the solver's helper, if any, and empties the slot.
  void destroyHelper();

  QorCPI* _solver;
  QorZTRCPExtractorI* _next;
};

class QorZTRDefaultCPExtractorI : public QorZTRCPExtractorI {
  QOR_RTTI_DECL(QorZTRDefaultCPExtractorI, QorZTRCPExtractorI)
 public:
  explicit QorZTRDefaultCPExtractorI(QorCPI* solver);
  ~QorZTRDefaultCPExtractorI() override;
  void clear() override;
  void init() override;
};

class QorZTRSolverExtractorManagerI : public QorPlugIn {
  QOR_RTTI_DECL(QorZTRSolverExtractorManagerI, QorPlugIn)
 public:
  explicit QorZTRSolverExtractorManagerI(QorCPI* solver)
      : QorPlugIn(nullptr), _solver(solver), _first(nullptr), _default(nullptr) {}
  ~QorZTRSolverExtractorManagerI() override {}

  void add(QorZTRCPExtractorI* e);
  bool hasOneOfType(QorTypeInfo type) const;
  void reInit();
  void clear();
  void copyFrom(const QorZTRSolverExtractorManagerI* other);
  void copyFrom(const QorZTRCPExtractorI* first);

  QorCPI* getSolver() const { return _solver; }
  QorZTRCPExtractorI* getFirst() const { return _first; }
  QorZTRCPExtractorI* getDefaultExtractor() const { return _default; }

 private:
  friend class QorZTRDefaultCPExtractorPlugInAddon;
  QorCPI* _solver;
  QorZTRCPExtractorI* _first;
  QorZTRCPExtractorI* _default;
};

// Registered once per environment under "CPExtract": gives every extractor
// manager registered there its default plug-in.
class QorZTRDefaultCPExtractorPlugInAddon : public QorPlugInAddon {
  QOR_RTTI_DECL(QorZTRDefaultCPExtractorPlugInAddon, QorPlugInAddon)
 public:
  explicit QorZTRDefaultCPExtractorPlugInAddon(QorEnvI* env) : QorPlugInAddon(env) {}
  ~QorZTRDefaultCPExtractorPlugInAddon() override {}
  void init(QorPlugIn* p) override;
  void end(QorPlugIn*) override {}
};

// Fills the evaluation hooks of the modelling expressions, once per process.
void QorZTRInitSolverEvalFunc();

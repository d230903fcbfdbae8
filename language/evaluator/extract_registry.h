// The evaluator's two dispatch tables: for each modelling class the
// extractor that builds its eval node, for each change-notice class the
// changer that keeps extracted nodes in step. Both are indexed by the exact
// run-time type index of the class; no walk up the class hierarchy.
#pragma once

#include "language/evaluator/index_stack.h"

class QorAdvModelEvaluatorI;
class QorEvalExprI;
class QorExtractableI;
class QorChange;
class QorEnvI;
class QorModelEvaluatorI;
typedef void (*QorExtractorRegistration)(QorModelEvaluatorI* evaluator);

// Builds the eval node of an object of exactly its registered class, or
// answers null when none can be built. Stateless.
class QorModelEvaluatorInnerExtractor {
 public:
  virtual ~QorModelEvaluatorInnerExtractor() {}
  virtual QorEvalExprI* extract(QorAdvModelEvaluatorI* evaluator, const QorExtractableI* object) const = 0;
};

// Brings the evaluator's nodes in step with one kind of change. slot holds
// the node of the object the notice names (null for notices about arrays).
// Answers true when handled; failures are raised.
class QorModelEvaluatorInnerChanger {
 public:
  virtual ~QorModelEvaluatorInnerChanger() {}
  virtual bool apply(QorAdvModelEvaluatorI* evaluator, const QorChange* change, void** slot) const = 0;
};

typedef QorInternalArray<QorModelEvaluatorInnerExtractor*, QorEnvI> QorEvalExtractorTable;
typedef QorInternalArray<QorModelEvaluatorInnerChanger*, QorEnvI> QorEvalChangerTable;

// Makes slot `index` (>= size) usable: grows the storage to the smallest
// power of two above index, fills the new slots with null, size = index + 1.
void QorEvalTableUseIndex(QorEvalExtractorTable& table, long index);
void QorEvalTableUseIndex(QorEvalChangerTable& table, long index);
// Returns the storage to the environment; the handlers are not touched.
void QorEvalTableReset(QorEvalExtractorTable& table);
void QorEvalTableReset(QorEvalChangerTable& table);
// Returns every handler object of the table to the environment (no
// destructor runs), then resets the table.
void QorEvalTableFreeHandlers(QorEvalExtractorTable& table);
void QorEvalTableFreeHandlers(QorEvalChangerTable& table);

// Handler of the object's (notice's) own class, or null.
QorModelEvaluatorInnerExtractor* QorEvalFindExtractor(const QorEvalExtractorTable& table,
                                                      const QorExtractableI* object);
QorModelEvaluatorInnerChanger* QorEvalFindChanger(const QorEvalChangerTable& table, const QorChange* change);

// Registers one handler object at a type index; an existing one is overwritten.
// Adds `registration` to what runs on every evaluator made on env from now
// on, after the environment's own registration; each added registration runs
// once per evaluator, whatever the order the builder's parts add theirs in.
// True when env did not run it yet.
bool QorEvalChainRegistration(QorEnvI* env, QorExtractorRegistration registration);

void QorEvalRegister(QorEvalExtractorTable& table, long typeIndex, QorModelEvaluatorInnerExtractor* handler);
void QorEvalRegister(QorEvalChangerTable& table, long typeIndex, QorModelEvaluatorInnerChanger* handler);

// The extractors of the modelling layer's own classes.
class QorModelEvaluatorCommonExtractor {
 public:
  // Fills the evaluator's extractor table (called by its registerAll).
  static void RegisterOn(QorAdvModelEvaluatorI* evaluator);
  // Fills the given table; handler objects come from the table's environment.
  static void RegisterInto(QorEvalExtractorTable& table);
};

// The changers of the modelling layer's change notices.
class QorModelEvaluatorCommonChanger {
 public:
  static void RegisterOn(QorAdvModelEvaluatorI* evaluator);
  static void RegisterInto(QorEvalChangerTable& table);
};

// The extraction step of the evaluator's doExtract: looks the object's
// extractor up in the table; with one, stores its node in *slot and answers
// whether it is not null; without one answers false. Exceptions are not
// sorted here (doExtract does that).
bool QorEvalRunExtractor(const QorEvalExtractorTable& table, QorAdvModelEvaluatorI* evaluator,
                         const QorExtractableI* object, void** slot);

// The two tables of an evaluator, as RegisterOn fills them.
struct QorEvalHandlerTables {
  QorEvalExtractorTable* extractors;
  QorEvalChangerTable* changers;
};
QorEvalHandlerTables QorEvalGetHandlerTables(const QorAdvModelEvaluatorI* evaluator);
// Nothing: the evaluator releases its own tables when it goes away.
void QorEvalDropHandlerTables(const QorAdvModelEvaluatorI* evaluator);

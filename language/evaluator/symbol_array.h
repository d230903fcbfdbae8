// nm[i], nm[i][j]: the string item of a data array of strings at indexes that
// are expressions, and its evaluator node. One object per applied index; the
// last level stands for one string.
#pragma once

#include <iosfwd>

#include "language/arrays/map_index.h"
#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/extract_registry.h"
#include "modelling/objects/symbol_expr.h"

class QorMapI;
class QorSymbolI;
class QorDiscreteDataCollectionI;

class QorSymbolSubMapExprI : public QorSymbolExprI {
  QOR_RTTI_DECL(QorSymbolSubMapExprI, QorSymbolExprI)
  QOR_CP_HOOKS_DECL(QorSymbolSubMapExprI)
 public:
  // The first level over the array (parent null) or one more level.
  QorSymbolSubMapExprI(QorEnvI* env, QorMapI* array, QorMapExtractIndexI* index, QorSymbolSubMapExprI* parent);
  ~QorSymbolSubMapExprI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void display(std::ostream& os) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  QorSymbolSubMapExprI* makeSubMap(QorMapExtractIndexI* index);
  // The index set of this level.
  QorDiscreteDataCollectionI* getIndexer() const;
  QorMapExtractIndexI* getIndex() const { return _index; }
  QorSymbolSubMapExprI* getParent() const { return _parent; }
  long getLevel() const { return _level; }
  QorMapI* getMap() const { return _map; }
  // Position of a constant index in this level's index set; -1 otherwise.
  long getConstantPosition() const { return _position; }
  void setConstantPosition(long p) { _position = p; }

 private:
  QorMapI* _map;
  QorMapExtractIndexI* _index;
  QorSymbolSubMapExprI* _parent;
  long _level;
  long _position = -1;
};

// The symbol at the bound indexes; unbound while an index is.
class QorEvalSymbolSubMapI : public QorEvalAnyExprI {
  QOR_RTTI_DECL(QorEvalSymbolSubMapI, QorEvalAnyExprI)
 public:
  QorEvalSymbolSubMapI(QorAdvModelEvaluatorI* evaluator, QorExtractableI* object, QorEvalIndexExprI** indexes,
                       long count, QorMapI* map);
  bool isSymbolic() const override { return true; }
  bool generatesDuplicates(QorEvalComprehensionI*) const override { return true; }
  void normalize(QorEvalNormalizer& normalizer) override;
  void accept(QorEvalExprVisitor* visitor) const override;
  void computeValue() override;
  void setValueInternal(void* v) override;
  long getAbsoluteIndex(QorMapI* map) override;
  // The symbol of the bound indexes (QorMapOutOfBoundException outside the array).
  QorSymbolI* item() const;

  QorEvalIndexExprI** indexes;
  long count;
  QorMapI* map;
};

void QorEvalRegisterSymbolArrayExtractors(QorEvalExtractorTable& table);

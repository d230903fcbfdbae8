// The default LP extractor: models, rows from ranges and comparisons, the
// objective, variables posted in models, and the changes it applies in place.
#pragma once

#include "mip/extraction/extractor.h"
#include "mip/extraction/manager.h"
#include "mip/solver/solver.h"

class QorModelI;
class QorAndI;
class QorRangeI;
class QorSetRangeBounds;
class QorSetRangeCoef;
class QorSetRangeCoefs;
class QorNumEqI;
class QorNumLeI;
class QorNumGeI;
class QorBinaryNumConstraintI;
class QorObjectiveI;
class QorNumVarI;
class QorNumLinTermI;
class QorSetNameChange;
class QorConversionI;
class QorExprParser;
class QorSetNameArrayChange;
class QorDestroyExtractable;
class QorDestroyExtractableArray;
class QorRemoveFromAllChange;
class QorAddToModel;
class QorAddOneToModel;
class QorRemoveFromModel;
class QorSetObjSense;
class QorSetObjConst;
class QorSetObjCoef;
class QorAddValueToObj;
class QorAddNumColumn;
class QorSetObjCoefs;
class QorSetObjExpr;
class QorSetObjQuadCoef;
class QorSetNumVarBounds;
class QorSetNumVarArrayBounds;
class QorSemiContVarI;
class QorSetSemiContBound;
class QorSOS1I;
class QorSOS2I;
class QorAddVarToSOS1;
class QorAddVarToSOS2;
class QorSOS1RemoveVar;
class QorSOS2RemoveVar;

// TEMPORARY: stands for QorVorax::MultipleObjException until the solver object declares it.
class QorVoraxMultipleObjException : public QorVorax::Exception {
 public:
  explicit QorVoraxMultipleObjException(const QorObjectiveI* current)
      : QorVorax::Exception("MultipleObjException: QorVorax can not handle multiple objectives", -1),
        objective(current) {}
  const QorObjectiveI* objective;
};

// TEMPORARY: stands for QorVorax::MultipleConversionException until the solver object declares it.
class QorVoraxMultipleConversionException : public QorVorax::Exception {
 public:
  QorVoraxMultipleConversionException(const QorExtractableI* conversion, QorExtractableArray vars)
      : QorVorax::Exception("MultipleConversionException: QorVorax can not handle multiple variable type conversions",
                            -1),
        conversion(conversion), vars(vars) {}
  const QorExtractableI* conversion;
  QorExtractableArray vars;  // the variables already converted (caller ends the array)
};

class QorDefaultLPExtractor : public QorLPExtractor {
  QOR_RTTI_DECL(QorDefaultLPExtractor, QorLPExtractor)
 public:
  typedef QorLPExtractor* (*Factory)(QorEnv, QorDefaultLPExtractor*);
  typedef void (*Destroyer)(QorLPExtractor*);

  // The factory and destroyer arrays belong to the caller (the solver object);
  // null arrays give the extractor arrays of its own.
  QorDefaultLPExtractor(QorEnv env, QorCarray<Factory>* factories = nullptr,
                        QorCarray<Destroyer>* destroyers = nullptr);
  ~QorDefaultLPExtractor() override;
  bool isConsistent() const override { return true; }
  bool isConsistent(QorVrxExtractor*) const override { return true; }
  virtual void clear();
  void addAddon(QorEnv env, Factory factory, Destroyer destroyer);
  long getAddonCount() const { return addons.num; }

  // Models and groups.
  long extractModel(const QorModelI* m, void** slot);
  long removeModel(const QorModelI* m, void* result);
  long extractAnd(const QorAndI* a, void** slot);
  long removeAnd(const QorAndI* a, void* result);
  long applyAddToModel(const QorAddToModel* c, void** slot);
  long applyAddOneToModel(const QorAddOneToModel* c, void** slot);
  long applyRemoveFromModel(const QorRemoveFromModel* c, void** slot);
  long applyDestroy(const QorDestroyExtractable* c, void** slot);
  long applyDestroyArray(const QorDestroyExtractableArray* c, void** slot);

  // Rows.
  int* makeRow(const QorExtractableI* o, double lb, double ub, const char* name);
  long extract2Row(int* row, const QorNumLinTermI* terms, double factor);
  long extract2Row(int* row, const QorCarray<double>& coefs, const QorCarray<int*>& cells, double factor);
  long extractRange(const QorRangeI* r, void** slot);
  long removeRange(const QorRangeI* r, void* cell);
  long extractQuadRange(const QorRangeI* r, void** slot);
  long removeRangeVars(const QorRangeI* r);
  long removeExpr(const QorNumLinTermI* e);
  long extractNumEq(const QorNumEqI* c, void** slot);
  long extractNumLe(const QorNumLeI* c, void** slot);
  long extractNumGe(const QorNumGeI* c, void** slot);
  long removeNumEq(const QorNumEqI* c, void* cell);
  long removeNumLe(const QorNumLeI* c, void* cell);
  long removeNumGe(const QorNumGeI* c, void* cell);
  long extractBinaryNumConstraint(const QorBinaryNumConstraintI* c, int sense, void** slot);
  long removeBinaryNumConstraint(const QorBinaryNumConstraintI* c, void* cell);
  long removeBinaryNumConstraintVars(const QorBinaryNumConstraintI* c);
  long applyRemoveFromAll(const QorRemoveFromAllChange* c, void** slot);
  // Row changes: bounds and coefficients in place; anything else re-extracts.
  long applySetRangeBounds(const QorSetRangeBounds* c, void** slot);
  long applySetRangeCoef(const QorSetRangeCoef* c, void** slot);
  long applySetRangeCoefs(const QorSetRangeCoefs* c, void** slot);

  // Objective.
  long extractObj(const QorObjectiveI* o, void** slot);
  long removeObj(const QorObjectiveI* o, void* cell);
  long doextractObj(const QorObjectiveI* o);
  long doremoveObj(const QorObjectiveI* o, const QorNumLinTermI* expr);
  long extractQuadObj(const QorObjectiveI* o, const QorNumLinTermI* e);
  long applySetObjSense(const QorSetObjSense* c, void** slot);
  long applySetObjConst(const QorSetObjConst* c, void** slot);
  long applySetObjCoef(const QorSetObjCoef* c, void** slot);
  long applyAddValueToObj(const QorAddValueToObj* c, void** slot);
  long applyAddNumColumn(const QorAddNumColumn* c, void** slot);
  long applySetObjExpr(const QorSetObjExpr* c, void** slot);
  long applySetObjCoefs(const QorSetObjCoefs* c, void** slot);
  long applySetObjQuadCoef(const QorSetObjQuadCoef* c, void** slot);

  // Variables and names.
  long extractNumVar(const QorNumVarI* v, void** slot);
  long removeNumVar(const QorNumVarI* v, void* result);
  long extractConversion(const QorConversionI* c, void** slot);
  long removeConversion(const QorConversionI* c, void* result);
  long applySetName(const QorSetNameChange* c, void** slot);
  long applySetNames(const QorSetNameArrayChange* c, void** slot);
  long applySetNumVarBounds(const QorSetNumVarBounds* c, void** slot);
  long applySetNumVarArrayBounds(const QorSetNumVarArrayBounds* c, void** slot);
  long extractSemiContVar(const QorSemiContVarI* v, void** slot);
  long removeSemiContVar(const QorSemiContVarI* v, void* result);
  long applySetScBound(const QorSetSemiContBound* c, void** slot);

  // Special ordered sets; the slot receives the set's index cell.
  long extractSOS1(const QorSOS1I* s, void** slot);
  long extractSOS2(const QorSOS2I* s, void** slot);
  long removeSOS1(const QorSOS1I* s, void* cell);
  long removeSOS2(const QorSOS2I* s, void* cell);
  long applyAddVarToSOS1(const QorAddVarToSOS1* c, void** slot);
  long applyAddVarToSOS2(const QorAddVarToSOS2* c, void** slot);
  long applySOS1RemoveVar(const QorSOS1RemoveVar* c, void** slot);
  long applySOS2RemoveVar(const QorSOS2RemoveVar* c, void** slot);

  // Shared column procedures.
  int* takeColumn(const QorNumExprI* e);
  int* readColumn(const QorNumExprI* e) const;
  long releaseColumn(const QorNumExprI* e);
  bool holdsRow(const QorExtractableI* o, const int* cell) const;
  bool holdsQC(const QorExtractableI* o, const int* cell) const;

  // Result of a parse of a linear form (stands in for the expression parser).
  struct LinParse {
    QorCarray<double> coefs;
    QorCarray<int*> cells;
    double constant = 0;
    bool duplicates = false;
    void reset() {
      coefs.num = cells.num = 0;
      constant = 0;
      duplicates = false;
    }
  };
  // Adds factor times the linear terms of e, taking a column per nonzero term;
  // answers false (nothing kept) when e has parts other than linear terms.
  bool parseLinear(const QorNumLinTermI* e, double factor, LinParse& out);
  long extractMultiCritObj(const QorObjectiveI* o);
  void unparseLinear(const QorNumLinTermI* e);
  void removeDuplicates(LinParse& p);
  // The solver object's current expression parser (an own one when the
  // solver object has none).
  QorExprParser* getParser();

 private:
  void registerAll();
  void registerSpecial();
  // Puts a set back into the library from its current variables, the column
  // uses following the variable added or removed.
  long rebuildSOS(const QorExtractableI* set, QorArrayI* vars, QorArrayI* weights, int type, void** slot,
                  const QorNumVarI* added, const QorNumVarI* removed);
  long addSOSFrom(const QorExtractableI* set, QorArrayI* vars, QorArrayI* weights, int type, void** slot, bool take);
  QorCarray<QorLPExtractor*> addons;
  QorCarray<Factory>* addonFactories;
  QorCarray<Destroyer>* addonDestroyers;
  QorCarray<Factory> ownFactories;
  QorCarray<Destroyer> ownDestroyers;
  LinParse parse;
  QorExprParser* parser = nullptr;
};

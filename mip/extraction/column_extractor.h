// The column extractor: a column per variable, and the model changes that
// touch columns (bounds, names, removal).
#pragma once

#include "mip/extraction/extractor.h"
#include "mip/solver/carray.h"

class QorNumVarI;
class QorSetNumVarBounds;
class QorSetNumVarArrayBounds;
class QorDestroyExtractable;
class QorDestroyExtractableArray;
class QorRemoveFromAllChange;
class QorSetNameChange;
class QorAddNumColumn;

class QorColumnExtractor : public QorExprExtractor {
  QOR_RTTI_DECL(QorColumnExtractor, QorExprExtractor)
 public:
  typedef QorExprExtractor* (*Factory)(QorEnv, QorColumnExtractor*);
  typedef void (*Destroyer)(QorExprExtractor*);

  // The factory and destroyer arrays belong to the caller; null gives own ones.
  QorColumnExtractor(QorEnv env, QorCarray<Factory>* factories = nullptr,
                     QorCarray<Destroyer>* destroyers = nullptr);
  ~QorColumnExtractor() override;
  bool isConsistent() const override { return true; }
  bool isConsistent(QorVrxExtractor*) const override { return true; }
  void addAddon(QorEnv env, Factory factory, Destroyer destroyer);
  long getAddonCount() const { return addons.num; }

  int* extractNumVar(const QorNumVarI* v);

  long applySetNumVarBounds(const QorSetNumVarBounds* c, void** data);
  long applySetNumVarArrayBounds(const QorSetNumVarArrayBounds* c, void** data);
  long applyDestroy(const QorDestroyExtractable* c, void** data);
  long applyDestroyArray(const QorDestroyExtractableArray* c, void** data);
  long applyRemoveFromAll(const QorRemoveFromAllChange* c, void** data);
  long applySetName(const QorSetNameChange* c, void** data);
  // 0 for a column with a nonzero entry in a range that has a truth column.
  long applyAddNumColumn(const QorAddNumColumn* c, void** data);

  // Type code and bounds of a semi-continuous column.
  static char getScType(int type, double& ub);
  static void setTypeBounds(double& lb, double sc, double& ub, char& code);

 private:
  QorCarray<QorExprExtractor*> addons;
  QorCarray<Factory>* addonFactories;
  QorCarray<Destroyer>* addonDestroyers;
  QorCarray<Factory> ownFactories;
  QorCarray<Destroyer> ownDestroyers;
};

// The logical extractor: logical constraints posted in a model (or, not,
// if-then) and the auxiliary objects that tie truth and value columns to
// their terms, turned into indicator constraints, general constraints and rows.
#pragma once

#include "mip/extraction/extractor.h"
#include "mip/solver/carray.h"

class QorRangeIndicatorI;
class QorOneWayIndicatorI;
class QorNumEqIndicatorI;
class QorNumGeIndicatorI;
class QorNumLeIndicatorI;
class QorNoExtractI;
class QorDiffI;
class QorPWLconI;
class QorMinConI;
class QorMaxConI;
class QorAbsConI;
class QorExprConI;
class QorOrI;
class QorNotI;
class QorIfThenI;
class QorBinaryNumConstraintI;
class QorNumLinTermI;
class QorNumVarI;
class QorRemoveFromAllChange;
class QorDestroyExtractable;
class QorDestroyExtractableArray;
class QorAddNumColumn;
class QorSetNameChange;
class QorSetNameArrayChange;
class QorExprParser;

class QorLogicalExtractor : public QorLPExtractor {
  QOR_RTTI_DECL(QorLogicalExtractor, QorLPExtractor)
 public:
  typedef QorLPExtractor* (*Factory)(QorEnv, QorLogicalExtractor*);
  typedef void (*Destroyer)(QorLPExtractor*);

  // The factory and destroyer arrays belong to the caller; null gives own ones.
  QorLogicalExtractor(QorEnv env, QorCarray<Factory>* factories = nullptr,
                      QorCarray<Destroyer>* destroyers = nullptr);
  ~QorLogicalExtractor() override;
  bool isConsistent() const override { return true; }
  bool isConsistent(QorVrxExtractor*) const override { return true; }
  void addAddon(QorEnv env, Factory factory, Destroyer destroyer);
  long getAddonCount() const { return addons.num; }

  // Appends a logical extractor and an auxiliary-column extractor to the
  // manager's lists unless they are there; the manager calls it the first
  // time an object or a term finds no taker.
  static QorLogicalExtractor* install(QorLPExtractorManager* manager);

  long extractRangeIndicator(const QorRangeIndicatorI* o, void** data);
  long removeRangeIndicator(const QorRangeIndicatorI* o, void* result);
  long extractOneWayIndicator(const QorOneWayIndicatorI* o, void** data);
  long removeOneWayIndicator(const QorOneWayIndicatorI* o, void* result);
  long extractNumEqIndicator(const QorNumEqIndicatorI* o, void** data);
  long removeNumEqIndicator(const QorNumEqIndicatorI* o, void* result);
  long extractNumGeIndicator(const QorNumGeIndicatorI* o, void** data);
  long removeNumGeIndicator(const QorNumGeIndicatorI* o, void* result);
  long extractNumLeIndicator(const QorNumLeIndicatorI* o, void** data);
  long removeNumLeIndicator(const QorNumLeIndicatorI* o, void* result);
  long extractOr(const QorOrI* o, void** data);
  long removeOr(const QorOrI* o, void* result);
  long extractIfThen(const QorIfThenI* o, void** data);
  long removeIfThen(const QorIfThenI* o, void* result);
  long extractNot(const QorNotI* o, void** data);
  long removeNot(const QorNotI* o, void* result);
  long extractNoExtract(const QorNoExtractI* o, void** data);
  long removeNoExtract(const QorNoExtractI* o, void* result);
  long extractDiff(const QorDiffI* o, void** data);
  long removeDiff(const QorDiffI* o, void* result);
  long extractPWLcon(const QorPWLconI* o, void** data);
  long removePWLcon(const QorPWLconI* o, void* result);
  long extractMinCon(const QorMinConI* o, void** data);
  long removeMinCon(const QorMinConI* o, void* result);
  long extractMaxCon(const QorMaxConI* o, void** data);
  long removeMaxCon(const QorMaxConI* o, void* result);
  long extractAbsCon(const QorAbsConI* o, void** data);
  long removeAbsCon(const QorAbsConI* o, void* result);
  long extractExprCon(const QorExprConI* o, void** data);
  long removeExprCon(const QorExprConI* o, void* result);

  long applyRemoveFromAll(const QorRemoveFromAllChange* c, void** data);
  long applyDestroy(const QorDestroyExtractable* c, void** data);
  long applyDestroyArray(const QorDestroyExtractableArray* c, void** data);
  long applyAddNumColumn(const QorAddNumColumn* c, void** data);
  long applySetName(const QorSetNameChange* c, void** data);
  long applySetNames(const QorSetNameArrayChange* c, void** data);

  int* addIndicator(const QorExtractableI* object, int* indicatorCell, int equivalence, double rhs, int sense,
                    QorCarray<int*>& linCols, QorCarray<double>& linCoefs, QorCarray<int*>& quadFirst,
                    QorCarray<int*>& quadSecond, QorCarray<double>& quadCoefs);
  long extractBinaryIndicator(const QorExtractableI* object, const QorBinaryNumConstraintI* comparison, int sense,
                              int* indicatorCell, int** data);
  long removeBinaryIndicator(const QorBinaryNumConstraintI* comparison, int* cell);

  // Column of an expression (a variable's, a truth or a value column), and its release.
  int* takeColumn(const QorNumExprI* e);
  void releaseColumn(const QorNumExprI* e);

 private:
  QorExprParser* parser();
  // The 0-1 variable var is 1 exactly when lb <= expr <= ub, for two finite
  // bounds: one indicator per bound on two new 0-1 columns, tied to var by rows.
  long splitRangeIndicator(const QorExtractableI* object, QorNumVarI* var, double lb, QorNumLinTermI* expr,
                           double ub);
  // Whether the library can make the column 1 exactly when the parsed row
  // compared by sense with rhs holds: its big-M for the column's 0 needs
  // bounds on the row. eps is the margin of a failed row.
  bool libraryCanEquate(const QorCarray<int*>& cols, const QorCarray<double>& coefs, double rhs, int sense,
                        double& eps) const;
  // The same equivalence, from two one-way indicators: the column forces
  // expr >= bound (or <= bound), a complement column forces the opposite.
  long oneWayPair(const QorExtractableI* object, int* indvar, QorNumVarI* var, QorNumLinTermI* expr, int sense,
                  double bound, double eps);
  QorCarray<QorLPExtractor*> addons;
  QorCarray<Factory>* addonFactories;
  QorCarray<Destroyer>* addonDestroyers;
  QorCarray<Factory> ownFactories;
  QorCarray<Destroyer> ownDestroyers;
  QorExprParser* ownParser = nullptr;
};

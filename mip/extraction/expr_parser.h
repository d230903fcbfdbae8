// The expression parser: a numeric expression as a constant, linear entries
// (coefficient, column) and quadratic entries (coefficient, column pair).
#pragma once

#include "mip/extraction/extractor.h"
#include "mip/solver/carray.h"

class QorNumLinTermI;
class QorIntLinTermI;
class QorNumQuadExprI;
class QorNumTimesI;
class QorIntTimesI;
class QorNumTimesCstI;
class QorIntTimesCstI;
class QorNumDivCstI;
class QorNumDivI;
class QorNumPowerCstI;

class QorExprParser : public QorLPExtractor {
  QOR_RTTI_DECL(QorExprParser, QorLPExtractor)
 public:
  typedef QorLPExtractor* (*Factory)(QorEnv, QorExprParser*);
  typedef void (*Destroyer)(QorLPExtractor*);

  QorExprParser(QorLPExtractorManager* manager, QorCarray<Factory>* factories = nullptr,
                QorCarray<Destroyer>* destroyers = nullptr);
  ~QorExprParser() override;
  bool isConsistent() const override { return true; }
  bool isConsistent(QorVrxExtractor*) const override { return true; }
  void addAddon(QorEnv env, Factory factory, Destroyer destroyer);

  // The method for a class: an add-on's when one registered it, else the built-in one.
  Function method(long typeIndex) const;
  bool extract(const QorNumExprI* e);
  bool extractQ(const QorNumLinTermI* a, const QorNumLinTermI* b);
  bool remove(const QorNumExprI* e);
  bool removeQ(const QorNumLinTermI* a, const QorNumLinTermI* b);
  bool scale(const QorNumExprI* e, double x);
  bool square(const QorNumExprI* e);
  void scaleLin(double x, long first, long n);
  void scaleQuad(double x, long first, long n);
  bool isConst(const QorNumExprI* e, double& value);
  bool hasDuplicates(long* marks = nullptr);
  void removeDuplicates(long* marks = nullptr);
  long sortQ();
  void getQ(int n, long long* beg, int* cnt, int* ind, double* val) const;
  void clearResult();

  long extractNumLin(const QorNumLinTermI* e, void**);
  long extractIntLin(const QorIntLinTermI* e, void**);
  long extractNumQuad(const QorNumQuadExprI* e, void**);
  long extractNumTimes(const QorNumTimesI* e, void**);
  long extractIntTimes(const QorIntTimesI* e, void**);
  long extractNumTimesCst(const QorNumTimesCstI* e, void**);
  long extractIntTimesCst(const QorIntTimesCstI* e, void**);
  long extractNumDivCst(const QorNumDivCstI* e, void**);
  long extractNumDiv(const QorNumDivI* e, void**);
  long extractNumPowerCst(const QorNumPowerCstI* e, void**);
  long removeNumLin(const QorNumLinTermI* e, void*);
  long removeIntLin(const QorIntLinTermI* e, void*);
  long removeNumQuad(const QorNumQuadExprI* e, void*);
  long removeNumTimes(const QorNumTimesI* e, void*);
  long removeIntTimes(const QorIntTimesI* e, void*);
  long removeNumTimesCst(const QorNumTimesCstI* e, void*);
  long removeIntTimesCst(const QorIntTimesCstI* e, void*);
  long removeNumDivCst(const QorNumDivCstI* e, void*);
  long removeNumDiv(const QorNumDivI* e, void*);
  long removeNumPowerCst(const QorNumPowerCstI* e, void*);

  double constant = 0;
  long markCapacity = 0;
  long markCount = 0;
  long* marks = nullptr;
  QorCarray<double> linCoefs;
  QorCarray<int*> linCols;
  QorCarray<double> quadCoefs;
  QorCarray<int*> quadFirst;
  QorCarray<int*> quadSecond;

 private:
  static const void* builtIns();
  int* column(const QorNumExprI* e);
  void release(const QorNumExprI* e);
  void appendQuad(double coef, int* a, int* b);
  bool product(const QorNumExprI* left, const QorNumExprI* right);
  long* markArray(long* given);
  void eraseLin(long first, long end);
  void eraseQuad(long first, long end);
  // Gives back the columns of entries that a zero factor cancelled.
  void releaseCell(int* cell);
  void releaseLin(long first, long end);
  void releaseQuad(long first, long end);
  QorCarray<QorLPExtractor*> addons;
  QorCarray<Factory>* addonFactories;
  QorCarray<Destroyer>* addonDestroyers;
  QorCarray<Factory> ownFactories;
  QorCarray<Destroyer> ownDestroyers;
};

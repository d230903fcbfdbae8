// Reads an arithmetic expression as a constant plus coefficient-node terms,
// and builds the compact node of such a form back.
#pragma once

#include <vector>

#include "engine/model/model.h"

class QacLaLinearExprProcessor {
 public:
  struct Term {
    double coef;
    QacLaObject* expr;
  };

  // Reads a - b (-b when a is null); 0 when the terms outnumbered maxTerms.
  long parse(QacLaObject* a, QacLaObject* b, long maxTerms);
  // Reads the sum of the n expressions.
  long parse(long n, QacLaObject** exprs);
  long doParse(long maxTerms);
  // Starts a sum of the given kind and constant; terms are then appended
  // to getTerms() as they come.
  void prepare(QacLaModel* model, QacLaFlavor flavor, double constant) {
    _model = model;
    _flavor = flavor;
    _constant = constant;
    _terms.clear();
    _rewrite = 0;
  }
  void removeZeroTerms();
  bool partiallyEvaluate();
  void reduceCoefs();
  static bool PreferCommonSubexpr(QacLaObject* node);
  QacLaObject* createExprInternal();
  QacLaObject* createScalProdWithoutConstant();
  QacLaObject* createFloatScalProdWithoutConstant();
  QacLaObject* createTermExpr(long i, long negate);
  QacLaObject* addTermExpr(QacLaObject* e, long i);

  QacLaModel* getModel() const { return _model; }
  QacLaFlavor getFlavor() const { return _flavor; }
  double getConstant() const { return _constant; }
  void setConstant(double c) { _constant = c; }
  long getNbTerms() const { return long(_terms.size()); }
  Term& getTerm(long i) { return _terms[i]; }
  std::vector<Term>& getTerms() { return _terms; }
  long getRewrite() const { return _rewrite; }
  // Whether every entry of the term index is clear.
  bool isIndexClean() const;

 private:
  bool representable(double v) const;
  void addAtomic(double c, QacLaObject* n, bool& overflow, long maxTerms);
  void clearIndex();
  void foldConstant(double v);

  QacLaModel* _model = nullptr;
  QacLaFlavor _flavor = QacLaFlavor::IntExpr;
  double _constant = 0;
  std::vector<Term> _terms;
  long _rewrite = 0;
  std::vector<long> _termIndex;
  std::vector<Term> _work;
  std::vector<long> _intCoefs;
  std::vector<double> _floatCoefs;
  std::vector<QacLaObject*> _nodes;
};

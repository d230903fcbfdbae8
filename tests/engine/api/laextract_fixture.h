// Modelling objects extracted into an engine model by an extractor over a
// small algorithm of the test's own; the model can be converted and its
// solutions over chosen variables listed.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/api/laextract.h"
#include "engine/model/catalog/catalog.h"
#include "engine/model/convert/converter.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"
#include "tests/engine/model/convert/convert_fixture.h"

namespace laextract_test {

// Extracts each object through the extractor and keeps its node.
class ExtractingAlgorithmI : public QorAlgorithmI {
 public:
  explicit ExtractingAlgorithmI(QorEnvI* env) : QorAlgorithmI(env) {}
  long doExtract(const QorExtractableI* e, void** data) override {
    *data = extractor->extractToLayer(e);
    return 1;
  }
  long doRemove(const QorExtractableI*, void*) override { return 1; }
  long doApply(const QorChange*, void**, const QorExtractableI*) override { return 0; }
  double getObjValue() const override { return 0; }
  double getValue(const QorNumVarI*) const override { return 0; }
  double getValue(const QorObjectiveI*) const override { return 0; }

  QorLaExtractorI* extractor = nullptr;
};

class ExtractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    algorithm = new (env.getImpl()) ExtractingAlgorithmI(env.getImpl());
    extractor = new QorLaExtractorI(algorithm, &model, model.getAllocator());
    algorithm->extractor = extractor;
  }
  void TearDown() override {
    delete extractor;
    delete algorithm;
    env.end();
  }

  QacLaObject* node(const QorExtractable& e) { return extractor->extractObject(e.getImpl()); }
  // Extracts a constraint and adds its node to the model.
  QacLaObject* post(const QorExtractable& c) {
    QacLaObject* n = node(c);
    model.add(n);
    return n;
  }

  QorIntArray ints(std::initializer_list<long> values) {
    QorIntArray a(env, 0);
    for (long v : values) a.add(v);
    return a;
  }
  QorNumArray nums(std::initializer_list<double> values) {
    QorNumArray a(env, 0);
    for (double v : values) a.add(v);
    return a;
  }
  QorIntVarArray vars(long n, long lb, long ub) { return QorIntVarArray(env, n, lb, ub); }
  static QorIntExprArray asExprs(const QorIntVarArray& a) { return QorIntExprArray(a.getImpl()); }

  // Converts the model and lists every solution over `watched`, in the
  // order of the labelling.
  std::vector<std::vector<long>> solutions(const std::vector<QorIntVar>& watched) {
    QacZTRManagerI manager{1, nullptr};
    convtest::Host host{&manager};
    QacLaCPConverter converter{&host, "Regular_CP_Converter"};
    manager._editMode = 0;
    converter.initialize();
    std::vector<std::vector<long>> out;
    if (!converter.convert(&model)) return out;
    std::vector<QacZTRIntVarI*> engineVars;
    for (const QorIntVar& v : watched) {
      QacLaObject* n = extractor->getExtracted(v.getImpl());
      if (!n) ADD_FAILURE() << "variable not extracted";
      QacZTRIntVarI* x = n ? converter.getConvertedIntVar(n) : nullptr;
      if (!x) {
        ADD_FAILURE() << "variable not converted";
        return out;
      }
      engineVars.push_back(x);
    }
    QacZTRSearchI* search = manager.startSearch(new (&manager) convtest::Label(&manager, engineVars));
    while (search->next()) {
      std::vector<long> s;
      for (QacZTRIntVarI* x : engineVars) s.push_back(x->getValue());
      out.push_back(s);
    }
    search->endSearch();
    return out;
  }

  // Every assignment of `n` variables over [lb, ub] that `accepts` keeps,
  // in lexicographic order (the labelling's order too).
  static std::vector<std::vector<long>> bruteForce(long n, long lb, long ub,
                                                   const std::function<bool(const std::vector<long>&)>& accepts) {
    std::vector<std::vector<long>> out;
    std::vector<long> x(n, lb);
    while (true) {
      if (accepts(x)) out.push_back(x);
      long i = n - 1;
      while (i >= 0 && x[i] == ub) x[i--] = lb;
      if (i < 0) break;
      ++x[i];
    }
    return out;
  }

  static std::vector<QorIntVar> list(std::initializer_list<QorIntVarArray> arrays) {
    std::vector<QorIntVar> out;
    for (const QorIntVarArray& a : arrays)
      for (long i = 0; i < a.getSize(); ++i) out.push_back(a(i));
    return out;
  }

  QorEnv env;
  QacLaErrorReporter reporter;
  QacLaCatalog catalog;
  QacLaModel model{&catalog, &reporter, "test"};
  ExtractingAlgorithmI* algorithm = nullptr;
  QorLaExtractorI* extractor = nullptr;
};

}  // namespace laextract_test

// An evaluator over a fresh environment, and the road from a modelling
// object to its eval node.
#pragma once

#include <gtest/gtest.h>

#include "language/evaluator/adv_evaluator.h"
#include "language/evaluator/extract_common.h"
#include "modelling/env/env.h"
#include "modelling/objects/extractable.h"

#include "language/tuples/comprehension.h"

// A class that no extractor is registered for (its base has one).
class UnregisteredIndexI : public QorIntIndexI {
  QOR_RTTI_DECL(UnregisteredIndexI, QorIntIndexI)
 public:
  using QorIntIndexI::QorIntIndexI;
};

class ExtractTest : public ::testing::Test {
 protected:
  void SetUp() override { ev = new (env.getImpl()) QorAdvModelEvaluatorI(env.getImpl()); }
  void TearDown() override {
    delete ev;
    env.end();
  }
  QorEnvI* e() const { return env.getImpl(); }
  // Extracts the object (one use) and answers its node.
  QorEvalExprI* node(const QorExtractableI* object) {
    ev->extract(object);
    return ev->getExpr(object);
  }
  QorEvalExprI* node(const QorExtractable& object) { return node(object.getImpl()); }
  QorEvalNumExprI* num(const QorExtractable& object) { return static_cast<QorEvalNumExprI*>(node(object)); }
  bool extracted(const QorExtractable& object) const { return ev->uses(object.getImpl()); }
  template <class T>
  static bool is(const QorEvalExprI* n) {
    return n && n->getTypeInfo() == T::GetTypeInfo();
  }

  QorEnv env;
  QorAdvModelEvaluatorI* ev = nullptr;
};

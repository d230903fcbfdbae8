// A small engine model with a few variables for the model-layer tests.
#pragma once

#include <gtest/gtest.h>

#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "engine/core/base/exception.h"
#include "engine/model/objective.h"
#include "engine/model/var_nodes.h"

class LaModelTest : public ::testing::Test {
 protected:
  QacLaModel model{nullptr, nullptr, "test"};
  QacLaIntVar* intVar(long lb, long ub, const char* name = nullptr) {
    return model.createPersistentIntVar(lb, ub, 0, nullptr, name);
  }
  long errorCount(long code) {
    long n = 0;
    for (auto& m : model.getMessages())
      if (m.code == code) ++n;
    return n;
  }
};

// A small engine model with a few variables for the model-layer tests.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "engine/core/base/exception.h"
#include "engine/core/memory/ext_array.h"
#include "engine/model/objective.h"
#include "engine/model/var_nodes.h"

// Appends `n` copies of `value`.
template <class T>
void fillArray(QacZTRExtArray<T>& array, long n, T value) {
  for (long i = 0; i < n; ++i) array.add(value);
}
template <class T>
std::vector<T> toVector(const QacZTRExtArray<T>& array) {
  return std::vector<T>(array.getData(), array.getData() + array.getSize());
}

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

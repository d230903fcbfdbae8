// A table of builder calls that must each fail with their exact message.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "modelling/env/exceptions.h"

struct QorRefusal {
  const char* title;
  std::function<void()> build;
  const char* message;
};

inline void ExpectRefusals(std::initializer_list<QorRefusal> cases) {
  for (const QorRefusal& k : cases) {
    try {
      k.build();
      ADD_FAILURE() << k.title << ": no exception";
    } catch (const QorException& e) {
      EXPECT_STREQ(e.getMessage(), k.message) << k.title;
    }
  }
}

// One environment with run settings, the reference counter and a factory;
// messages go to a string.
#pragma once

#include <gtest/gtest.h>

#include <sstream>

#include "language/builder/factory.h"
#include "language/messages/error_handler.h"
#include "language/run/settings.h"
#include "language/types/refcount.h"
#include "modelling/env/env.h"

namespace factorytest {

class FactoryTest : public ::testing::Test {
protected:
  FactoryTest() {
    QorKalRefCountManager::Init(e());
    handler = new (e()) QorKalDefaultErrorHandlerI(e(), out);
    settings = new (e()) QorKalSettingsI(e(), *handler);
    factory = new QorKalKorvelFactory(e(), e(), *settings);
  }
  ~FactoryTest() override {
    delete factory;
    delete settings;
    delete handler;
    env.end();
  }
  QorEnvI* e() const { return env.getImpl(); }
  const QorKalKorvelFactory& f() const { return *factory; }

  QorEnv env;
  std::ostringstream out;
  QorKalErrorHandlerI* handler = nullptr;
  QorKalSettingsI* settings = nullptr;
  QorKalKorvelFactory* factory = nullptr;
};

}  // namespace factorytest

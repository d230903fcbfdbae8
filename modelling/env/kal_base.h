// Common base of the language objects that live in an environment without
// being model objects: symbols and data collections.
#pragma once

#include "modelling/env/rtti.h"

class QorKalBaseObjectI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorKalBaseObjectI, QorRttiEnvObjectI)
public:
  explicit QorKalBaseObjectI(QorEnvI* env) : QorRttiEnvObjectI(env) {}
  ~QorKalBaseObjectI() override {}
  virtual bool isSymbol() const { return false; }
};

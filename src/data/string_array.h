// An array of texts of an environment: each text added is an environment
// copy, owned by the environment, so the array never frees texts itself.
// TEMPORARY home: no lower layer has this class yet.
#pragma once

#include "modelling/env/arrays.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"

class QorStringArray : public QorTypedArrayBase<const char*> {
 public:
  QorStringArray() = default;
  QorStringArray(QorEnvI* env, long n)
      : QorTypedArrayBase<const char*>(new (env) QorArrayI(env, n, sizeof(void*))), _env(env) {}
  QorEnvI* getEnv() const { return _env; }
  // Appends an environment copy of text.
  void addCopy(const char* text) const { add(_env->makeSymbol(text ? text : "")->getName()); }

 private:
  QorEnvI* _env = nullptr;
};

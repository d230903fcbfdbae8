// TEMPORARY: the multi-byte text helper of the arrays layer, until that layer
// provides it. It exists only when the current locale has characters of two
// or more bytes.
#pragma once

#include "modelling/env/rtti.h"

class QorKalMultiByteHelper : public QorEnvObjectI {
 public:
  // Null when the current locale has single-byte characters only.
  static QorKalMultiByteHelper* NewOrNull(QorEnvI* env);
  // True at the first valid character of more than one byte; false at the end
  // of the text or at an invalid sequence.
  bool hasMB(const char* text) const;

 private:
  explicit QorKalMultiByteHelper(QorEnvI* env) : QorEnvObjectI(env) {}
};

// The self-test facility.
#include "script/runtime/tester.h"

QijTester::~QijTester() { delete _failure; }

void QijTester::setFailure(QijTestError* f) {
  if (_failure == f) return;
  delete _failure;
  _failure = f;
}

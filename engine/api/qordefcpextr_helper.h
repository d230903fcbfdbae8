// Installing a solver's evaluation helper; objects of this family live in the
// solver's persistent allocator.
#pragma once

#include "engine/api/qordefcpextr.h"
#include "engine/api/qorsolver.h"
#include "engine/core/engine/allocators.h"

template <class Helper>
void QorZTRCPExtractorI::installHelper() {
  static_assert(sizeof(Helper) == sizeof(QorCPEvalHelperI), "helpers are given back with one size");
  QorCPEvalHelperI* h = _solver->getHelper();
  if (h && h->getTypeInfo() != Helper::GetTypeInfo()) clear();
  if (!_solver->getHelper()) _solver->setHelper(QacNewIn<Helper>(_solver->getPersistentAllocator(), _solver));
}

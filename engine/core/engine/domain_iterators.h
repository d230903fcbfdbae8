// Walks over the live domain of an engine integer variable, upwards or
// downwards; each lives in one block of its allocator.
#pragma once

#include "engine/core/base/rtti.h"
#include "engine/core/engine/engine_state.h"

class QacAllocator;
class QacZTRIntVarI;

class QacCPDomainIteratorI : public QacRtti, public QacIntDomainIteratorI {
 public:
  QacCPDomainIteratorI(QacAllocator* allocator, QacZTRIntVarI* var) : _allocator(allocator), _var(var) {}
  long getValue() const override { return _value; }
  bool ok() const override { return _ok != 0; }
  void ref() override { ++_refCount; }
  // The last reference gives the block back.
  void unref() override;
  long getRefCount() const { return _refCount; }
  QAC_RTTI_FIRST_DECL(QacCPDomainIteratorI)

 protected:
  QacAllocator* _allocator;
  long _refCount = 0;
  QacZTRIntVarI* _var;
  long _value = 0;
  long _ok = 0;
};

class QacCPForwardDomainIteratorI : public QacCPDomainIteratorI {
 public:
  QacCPForwardDomainIteratorI(QacAllocator* allocator, QacZTRIntVarI* var, long from);
  void advance() override { step(); }
  QAC_RTTI_DECL(QacCPForwardDomainIteratorI, QacCPDomainIteratorI)

 private:
  void step();
};

class QacCPBackwardDomainIteratorI : public QacCPDomainIteratorI {
 public:
  QacCPBackwardDomainIteratorI(QacAllocator* allocator, QacZTRIntVarI* var, long from);
  void advance() override { step(); }
  QAC_RTTI_DECL(QacCPBackwardDomainIteratorI, QacCPDomainIteratorI)

 private:
  void step();
};

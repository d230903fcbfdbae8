#include "modelling/env/rtti.h"

#include "modelling/env/env.h"
#include "modelling/env/memory.h"

long QorRtti::_counter = 0;

QorTypeInfo QorGetBaseTypeInfo(QorTypeInfo t) {
  if (!t) return nullptr;
  return reinterpret_cast<QorTypeInfo (*)()>(t)();
}

void QorRtti::NumberType(long* index) {
  QorEnvI::Lock();
  if (*index == 0) *index = ++_counter;
  QorEnvI::Unlock();
}

// --- environment object bases ---

void* QorEnvObjectI::operator new(size_t size, QorEnvI* env) { return env->alloc(size); }
void* QorEnvObjectI::operator new(size_t size, const QorEnv& env) { return env.getImpl()->alloc(size); }

void QorEnvObjectI::operator delete(QorEnvObjectI* p, std::destroying_delete_t, size_t size) {
  QorEnvI* env = p->_env;
  p->~QorEnvObjectI();
  if (env) env->free(p, size);
}

QorMemoryManager QorEnvObjectI::getMemoryManager() const { return _env->getMemoryManager(); }

void* QorRttiEnvObjectI::operator new(size_t size, QorEnvI* env) { return env->alloc(size); }
void* QorRttiEnvObjectI::operator new(size_t size, const QorEnv& env) { return env.getImpl()->alloc(size); }

void QorRttiEnvObjectI::operator delete(QorRttiEnvObjectI* p, std::destroying_delete_t, size_t size) {
  QorEnvI* env = p->_env;
  p->~QorRttiEnvObjectI();
  if (env) env->free(p, size);
}

QorMemoryManager QorRttiEnvObjectI::getMemoryManager() const { return _env->getMemoryManager(); }

QorRttiEnvObjectI* QorRttiEnvObjectI::makeKalClone(QorEnvI*) const {
  throw QorWrongUsage("QorRttiEnvObjectI::makeKalClone not implemented");
}

#define QOR_ALLOC_OBJECT_NEW(X)                                                                      \
  void* X::operator new(size_t size, QorGenAlloc* alloc) { return alloc->alloc(size); }              \
  void* X::operator new(size_t size, const QorMemoryManager& mm) { return mm.getImpl()->alloc(size); } \
  void* X::operator new(size_t size, QorEnvI* env) { return env->getGeneralAllocator()->alloc(size); }

QOR_ALLOC_OBJECT_NEW(QorMemoryManagerObjectI)
QOR_ALLOC_OBJECT_NEW(QorRttiMemoryManagerObjectI)

QorMemoryManagerObjectI::QorMemoryManagerObjectI(const QorMemoryManager& mm) : _alloc(mm.getImpl()) {}

void QorMemoryManagerObjectI::operator delete(QorMemoryManagerObjectI* p, std::destroying_delete_t, size_t size) {
  QorGenAlloc* alloc = p->_alloc;
  p->~QorMemoryManagerObjectI();
  if (alloc) alloc->free(p, size);
}

QorMemoryManager QorMemoryManagerObjectI::getMemoryManager() const { return QorMemoryManager(_alloc); }
QorEnv QorMemoryManagerObjectI::getEnv() const { return QorEnv(QorMemoryManager(_alloc)); }

QorRttiMemoryManagerObjectI::QorRttiMemoryManagerObjectI(const QorMemoryManager& mm) : _alloc(mm.getImpl()) {}

void QorRttiMemoryManagerObjectI::operator delete(QorRttiMemoryManagerObjectI* p, std::destroying_delete_t,
                                                  size_t size) {
  QorGenAlloc* alloc = p->_alloc;
  p->~QorRttiMemoryManagerObjectI();
  if (alloc) alloc->free(p, size);
}

QorMemoryManager QorRttiMemoryManagerObjectI::getMemoryManager() const { return QorMemoryManager(_alloc); }
QorEnv QorRttiMemoryManagerObjectI::getEnv() const { return QorEnv(QorMemoryManager(_alloc)); }

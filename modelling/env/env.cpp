#include "modelling/env/env.h"

#include <cstdlib>
#include <iostream>
#include <cstring>
#include <new>

#include "modelling/env/algorithm.h"
#include "modelling/env/clone.h"
#include "modelling/env/destroyable.h"
#include "modelling/env/evaluator.h"
#include "modelling/env/plugin.h"
#include "modelling/env/random.h"
#include "modelling/env/symbol.h"
#include "modelling/env/typed_list.h"
#include "modelling/objects/extractable.h"

static const char* const QorKorvelVersion = "@(#)kal_modelling 22.1 built " __DATE__;

void ___Bad_Korvel_Version_You_Need_To_Link_With_Korvel_Version_221___() {}

QorModelEvaluatorFactory QorDefaultModelEvaluatorFactory = &defaultModelEvaluator;
QorExpanderFactory QorDefaultExpanderFactory = &defaultExpander;

QorEnvI::QorEnvI()
    : _flags(0),
      _useMemoryManager(std::getenv("QOR_NO_MEMORY_MANAGER") ? 0 : 1),
      _memory(nullptr),
      _localEnv(nullptr),
      _mtSafe(0),
      _allocationDisabled(0),
      _hasAllocatorThread(0),
      _allocatorThread(nullptr),
      _mtSafeNormalization(0),
      _markArrays(nullptr),
      _symbols(nullptr),
      _abort(0),
      _idManager(nullptr),
      _typedLists(nullptr),
      _algorithms(nullptr),
      _noNormalization(0),
      _termPool24(nullptr),
      _termPool32(nullptr),
      _plugIns(nullptr),
      _out(&std::cout),
      _warning(&std::cerr),
      _error(&std::cerr),
      _nullStream(&_privateBuf),
      _timer(QorMemoryManager()),
      _cloneManager(nullptr),
      _destroyables(nullptr),
      _deleter(nullptr),
      _deleterMode(0),
      _ending(0),
      _random(nullptr),
      _generalAlloc(nullptr),
      _decisionExprMap(nullptr),
      _expander(nullptr),
      _envMutex(nullptr),
      _version(QorKorvelVersion),
      _extension(nullptr),
      _recycleBin(nullptr),
      _activeBin(nullptr),
      _sharedDomains(nullptr),
      _sharedDeletedArray(nullptr),
      _endCollection(nullptr),
      _display(nullptr),
      _schedGlobal(nullptr),
      _refCountManager(nullptr),
      _extractorHook(nullptr),
      _expanderHook(nullptr),
      _evaluatorFactory(QorDefaultModelEvaluatorFactory),
      _expanderFactory(QorDefaultExpanderFactory),
      _expandQuadratic(1) {
  _memory = new QorMemory(_useMemoryManager);
  if (!std::getenv("QOR_NO_MEMORY_MANAGER")) _flags |= 1;
  _timer.start();
  try {
    _generalAlloc = new QorKorvelAlloc(this);
    _symbols = new (this) QorSymbolTable(QorEnv(this), 31);
    _idManager = new QorIdManager(_memory, 4096);
    _plugIns = new QorPlugInManager(this);
    _termPool24 = new QorFixedSizeAllocatorI(24);
    _termPool32 = new QorFixedSizeAllocatorI(32);
    _termPool24->setPooled(_useMemoryManager);
    _termPool32->setPooled(_useMemoryManager);
    _recycleBin = new (this) QorRecycleBinI(this);
  } catch (const std::bad_alloc&) {
    end();
    delete _memory;
    throw QorMemoryException();
  } catch (...) {
    end();
    delete _memory;
    throw;
  }
}

QorEnvI::~QorEnvI() {
  end();
  delete _memory;
  _memory = nullptr;
}

void QorEnvI::end() {
  clearAllocatorThread();
  _decisionExprMap = nullptr;
  _endCollection = nullptr;
  _extractorHook = nullptr;
  _expanderHook = nullptr;
  _evaluatorFactory = nullptr;
  _expanderFactory = nullptr;

  endDestroyables();
  while (_algorithms) {
    QorAlgorithmI* a = _algorithms;
    _algorithms = a->getNext();
    a->setNext(nullptr);
    delete a;
  }
  unsetDeleter();

  if (!_useMemoryManager && _idManager) {
    _ending = 1;
    for (long id = 0; id < _idManager->getMaxId(); ++id) {
      if (_idManager->isFree(id)) continue;
      void* slot = _idManager->getSlot(id);
      _idManager->freeId(id);
      if (slot && slot != reinterpret_cast<void*>(-1L)) {
        QorExtractableI* x = static_cast<QorExtractableI*>(slot);
        x->setId(-1);
        delete x;
      }
    }
    _ending = 0;
  }
  if (_plugIns) {
    _ending = 1;
    delete _plugIns;
    _plugIns = nullptr;
    _ending = 0;
  }
  delete _idManager;
  _idManager = nullptr;
  delete _cloneManager;
  _cloneManager = nullptr;
  delete _termPool24;
  _termPool24 = nullptr;
  delete _termPool32;
  _termPool32 = nullptr;
  delete _generalAlloc;
  _generalAlloc = nullptr;
  if (_localEnv && _mtSafe) {
    QorLocalEnvI* l = _localEnv;
    _localEnv = l->getPrevious();
    delete l;
    _mtSafe = 0;
  }
  delete _envMutex;
  _envMutex = nullptr;
  freeMarks();
}

// --- memory ---

char* QorEnvI::strDup(const char* text) {
  if (!text) return nullptr;
  size_t n = std::strlen(text) + 1;
  char* c = static_cast<char*>(alloc(n));
  std::memcpy(c, text, n);
  return c;
}

void QorEnvI::strFree(char* text) {
  if (text) free(text, std::strlen(text) + 1);
}

long QorEnvI::getMemoryUsage() const {
  long total = _memory->getMemoryUsage();
  if (_termPool24) total += _termPool24->getMemoryUsage();
  if (_termPool32) total += _termPool32->getMemoryUsage();
  return total;
}

long QorEnvI::getTotalMemoryUsage() const {
  long total = _memory->getTotalMemoryUsage();
  if (_termPool24) total += _termPool24->getBytesObtained();
  if (_termPool32) total += _termPool32->getBytesObtained();
  return total;
}

void QorEnvI::useMTSafeAllocation(long on) {
  if (on) {
    if (!_mtSafe) {
      if (_localEnv) throw QorNotSupportedOperation();
      QorMTSafeLocalEnvI* l = new (std::nothrow) QorMTSafeLocalEnvI(this);
      if (!l) throw QorMemoryException();
      if (!_envMutex) {
        try {
          _envMutex = QorMakeEnvMutex();
        } catch (...) {
          delete l;
          throw;
        }
      }
      l->setPrevious(_localEnv);
      _localEnv = l;
    }
    _mtSafe = 1;
  } else {
    if (_mtSafe && _localEnv) {
      QorLocalEnvI* l = _localEnv;
      _localEnv = l->getPrevious();
      delete l;
    }
    _mtSafe = 0;
  }
}

void QorEnvI::setAllocatorThread() {
  QorEnvMutexScope lock(_envMutex);
  if (!_allocatorThread) {
    _allocatorThread = new (std::nothrow) pthread_t;
    if (!_allocatorThread) throw QorMemoryException();
  }
  *_allocatorThread = pthread_self();
  _hasAllocatorThread = 1;
}

void QorEnvI::clearAllocatorThread() {
  QorEnvMutexScope lock(_envMutex);
  delete _allocatorThread;
  _allocatorThread = nullptr;
  _hasAllocatorThread = 0;
}

// --- identifiers ---

void QorEnvI::init(QorExtractableI* obj) {
  if (_localEnv) {
    obj->setId(_localEnv->init(obj));
    return;
  }
  obj->setId(_idManager->newId(obj));
  if (_typedLists) _typedLists->add(obj);
  if (_deleter) _deleter->addToBeExtracted(obj);
}

void QorEnvI::finit(QorExtractableI* obj) {
  if (_localEnv) {
    _localEnv->releaseId(obj->getId());
  } else {
    if (_typedLists) _typedLists->remove(obj);
    _idManager->freeId(obj->getId());
    if (_deleter) _deleter->removeToBeExtracted(obj);
  }
  obj->setId(-1);
}

// --- symbols ---

const char* QorEnvI::intern(const char* text) {
  QorEnvMutexScope lock(_envMutex);
  return _symbols->make(text)->getName();
}

// --- streams, time, abort ---

void QorEnvI::printTime() {
  *_out << "Elapsed time since creation : " << _timer.getTime() << std::endl;
}

void QorEnvI::checkAbort() const {
  if (_abort) throw QorEnv::AbortException();
}

// --- handle ---

QorEnv::QorEnv() : _impl(nullptr) {
  QorEnvI* impl = static_cast<QorEnvI*>(std::malloc(sizeof(QorEnvI)));
  if (!impl) throw QorMemoryException();
  try {
    new (static_cast<void*>(impl)) QorEnvI();
  } catch (...) {
    std::free(impl);
    throw;
  }
  _impl = impl;
}

QorEnv::QorEnv(QorMemoryManager mm) : _impl(QorGetEnv(mm).getImpl()) {
  if (!_impl) throw IncompatibleMemoryManagerException();
}

void QorEnv::end() {
  if (!_impl) return;
  _impl->~QorEnvI();
  std::free(_impl);
  _impl = nullptr;
}

QorEnv QorGetEnv(QorMemoryManager mm) {
  QorGenAlloc* a = mm.getImpl();
  if (a && a->isType(QorKorvelAlloc::GetTypeInfo())) return QorEnv(static_cast<QorKorvelAlloc*>(a)->getEnv());
  return QorEnv(static_cast<QorEnvI*>(nullptr));
}

#include "modelling/env/algorithm.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "modelling/env/arrays.h"
#include "modelling/env/env.h"
#include "modelling/env/plugin.h"
#include "modelling/env/solution.h"
#include "modelling/objects/change.h"
#include "modelling/objects/extractable.h"
#include "modelling/objects/extractable_array.h"
#include "modelling/objects/model.h"

// Defined with the expression-dependent parts.
void QorRunExtractionVisitors(QorEnvI* env, QorExtractableI* e);

namespace {
template <class T>
T* heapTable(long n) {
  T* t = static_cast<T*>(std::calloc(static_cast<size_t>(n), sizeof(T)));
  if (!t) throw QorMemoryException();
  return t;
}
}  // namespace

// --- construction and life ---

QorAlgorithmI::QorAlgorithmI(QorEnvI* env)
    : _env(env),
      _model(nullptr),
      _next(nullptr),
      _timer(QorEnv(env)),
      _outStream(&std::cout),
      _warningStream(&std::cerr),
      _errorStream(&std::cerr),
      _dataTable(nullptr),
      _useCounts(nullptr),
      _tableSize(1024),
      _dataVector(nullptr),
      _removeFailures(nullptr),
      _extractFailures(nullptr),
      _inSearch(0),
      _solutionManager(nullptr),
      _modelEvaluator(nullptr),
      _extractCallback(nullptr),
      _extension(nullptr) {
  _removeFailures = new (env) QorArrayI(env, 0, 8);
  _extractFailures = new (env) QorArrayI(env, 0, 8);
  _dataTable = heapTable<void*>(_tableSize);
  _useCounts = heapTable<long>(_tableSize);
  env->addAlgorithm(this);
  initTime();
  _outStream = &env->out();
  _warningStream = &env->warning();
  _errorStream = &env->error();
}

QorAlgorithmI::~QorAlgorithmI() {
  _env->removeAlgorithm(this);
  bool ending = _env->isEnding();
  if (!ending) {
    QorExtension::End(_env->getGeneralAllocator(), _extension);
    _extension = nullptr;
    baseClear();
  }
  std::free(_dataTable);
  std::free(_useCounts);
  _dataTable = nullptr;
  _useCounts = nullptr;
  _tableSize = 0;
  if (!ending) {
    if (_modelEvaluator && _modelEvaluator != this) delete _modelEvaluator;
    _modelEvaluator = nullptr;
    delete _extractFailures;
    delete _removeFailures;
    _extractFailures = _removeFailures = nullptr;
  }
}

void* QorAlgorithmI::operator new(size_t size, QorEnvI* env) { return env->alloc(size); }
void* QorAlgorithmI::operator new(size_t size, const QorEnv& env) { return env.getImpl()->alloc(size); }

void QorAlgorithmI::operator delete(QorAlgorithmI* p, std::destroying_delete_t, size_t size) {
  QorEnvI* env = p->_env;
  p->~QorAlgorithmI();
  env->free(p, size);
}

QorOpenIteratorI* QorAlgorithmI::makeOpenIterator(QorGenAlloc*, QorIntSetVarI*) {
  throw QorAlgorithm::Exception("Cannot evaluate forall on dynamic sets.");
}

// --- time ---

void QorAlgorithmI::initTime() {
  _timer.reset();
  _timer.start();
}

double QorAlgorithmI::getTime() const { return _timer.getTime(); }

void QorAlgorithmI::printTime() const {
  *_outStream << "Elapsed time since last reset : " << getTime() << std::endl;
}

void QorAlgorithmI::resetTime() { _timer.reset(); }

long QorAlgorithmI::callSolve() {
  _timer.start();
  long r;
  try {
    r = solve();
  } catch (...) {
    _timer.stop();
    throw;
  }
  _timer.stop();
  return r;
}

// --- tables ---

void QorAlgorithmI::setMaxId(long n) {
  if (n < _tableSize) return;
  long size = _tableSize > 0 ? _tableSize : 1024;
  while (size <= n) size *= 2;
  void** data = heapTable<void*>(size);
  long* counts;
  try {
    counts = heapTable<long>(size);
  } catch (...) {
    std::free(data);
    throw;
  }
  if (_dataTable) std::memcpy(data, _dataTable, static_cast<size_t>(_tableSize) * sizeof(void*));
  if (_useCounts) std::memcpy(counts, _useCounts, static_cast<size_t>(_tableSize) * sizeof(long));
  std::free(_dataTable);
  std::free(_useCounts);
  _dataTable = data;
  _useCounts = counts;
  _tableSize = size;
}

void QorAlgorithmI::setMaxId() { setMaxId(_env->getIdManager()->getMaxId()); }

bool QorAlgorithmI::uses(const QorExtractableI* e) const { return e && uses(e->getId()); }

// --- extraction protocol ---

void QorAlgorithmI::extract(const QorExtractableI* ce) {
  QorExtractableI* e = const_cast<QorExtractableI*>(ce);
  long id = e->getId();
  bool armed = false;
  if (e == static_cast<QorExtractableI*>(_model) && _extractCallback && !uses(id)) {
    _extractCallback->prepareExtraction();
    QorRunExtractionVisitors(_env, e);
    armed = true;
  }
  if (!_dataVector) {
    setMaxId(id);
    if (++_useCounts[id] > 1) {
      if (armed) _extractCallback->endExtraction();
      return;
    }
    void* data = nullptr;
    if (!doExtract(e, &data)) {
      --_useCounts[id];
      _extractFailures->add<QorExtractableI*>(e);
      throw QorAlgorithm::ExtractFailure(e->getRttiTypeName());
    }
    _dataTable[id] = data;
  } else if (e->isGround()) {
    setMaxId(id);
    if (++_useCounts[id] > 1) {
      _dataVector->setData(id, _dataTable[id]);
    } else {
      QorAlgorithmDataVectorI* vector = _dataVector;
      _dataVector = nullptr;
      void* data = nullptr;
      long ok;
      try {
        ok = doExtract(e, &data);
      } catch (...) {
        _dataVector = vector;
        throw;
      }
      _dataVector = vector;
      if (!ok) {
        --_useCounts[id];
        _extractFailures->add<QorExtractableI*>(e);
        throw QorAlgorithm::ExtractFailure(e->getRttiTypeName());
      }
      _dataTable[id] = data;
      _dataVector->setData(id, data);
    }
  } else if (!_dataVector->hasData(id)) {
    void* data = nullptr;
    if (!doExtract(e, &data)) {
      _extractFailures->add<QorExtractableI*>(e);
      throw QorAlgorithm::ExtractFailure(e->getRttiTypeName());
    }
    _dataVector->setData(id, data);
  }
  if (armed) _extractCallback->endExtraction();
}

void QorAlgorithmI::remove(const QorExtractableI* e) {
  long id = e->getId();
  setMaxId(id);
  if (--_useCounts[id] > 0) return;
  if (doRemove(e, _dataTable[id])) {
    _dataTable[id] = nullptr;
    _useCounts[id] = 0;
    return;
  }
  _removeFailures->add<QorExtractableI*>(const_cast<QorExtractableI*>(e));
  throw QorAlgorithm::RemoveFailure();
}

void QorAlgorithmI::decreaseUsage(const QorExtractableI* e) {
  long id = e->getId();
  if (id >= 0 && id < _tableSize) --_useCounts[id];
}

void QorAlgorithmI::extract(const QorArrayI* objects) {
  long n = objects->getSize();
  for (long i = 0; i < n; ++i) extract(objects->at<QorExtractableI*>(i));
}

void QorAlgorithmI::remove(const QorArrayI* objects) {
  long n = objects->getSize();
  for (long i = 0; i < n; ++i) remove(objects->at<QorExtractableI*>(i));
}

bool QorAlgorithmI::usesAtLeastOne(const QorArrayI* objects) const {
  if (!objects) return false;
  for (long i = 0; i < objects->getSize(); ++i) {
    QorExtractableI* x = objects->at<QorExtractableI*>(i);
    if (x && uses(x->getId())) return true;
  }
  return false;
}

void QorAlgorithmI::throwCannotExtract() {
  QorAlgorithm::CannotExtractException ex(this);
  ex.addAll(_extractFailures);
  clear();
  throw ex;
}

void QorAlgorithmI::load(const QorModelI* cm) {
  clear();
  QorModelI* m = const_cast<QorModelI*>(cm);
  if (m) {
    QorRunExtractionVisitors(_env, m);
    _model = m;
    setMaxId();
    try {
      extract(m);
    } catch (QorAlgorithm::ExtractFailure&) {
      throwCannotExtract();
    }
  }
  if (_modelEvaluator && _modelEvaluator != this) _modelEvaluator->clear();
}

void QorAlgorithmI::loadWithoutClear(const QorModelI* cm) {
  QorModelI* m = const_cast<QorModelI*>(cm);
  if (m) {
    _model = m;
    setMaxId();
    try {
      extract(m);
    } catch (QorAlgorithm::ExtractFailure&) {
      throwCannotExtract();
    }
  }
  if (_modelEvaluator && _modelEvaluator != this) _modelEvaluator->clear();
}

void QorAlgorithmI::baseClear() {
  _extractFailures->setSize(0);
  _removeFailures->setSize(0);
  if (_dataTable) std::memset(_dataTable, 0, static_cast<size_t>(_tableSize) * sizeof(void*));
  if (_useCounts) std::memset(_useCounts, 0, static_cast<size_t>(_tableSize) * sizeof(long));
  _model = nullptr;
  if (_modelEvaluator && _modelEvaluator != this) _modelEvaluator->clear();
}

void QorAlgorithmI::clear() { baseClear(); }

void QorAlgorithmI::setModel(QorModelI* m) {
  if (_model) clear();
  _model = m;
}

// --- changes ---

namespace {
template <class F>
long applyGuarded(QorAlgorithmI* a, F call) {
  try {
    return call();
  } catch (QorAlgorithm::ExtractFailure&) {
    QorAlgorithm::CannotExtractException ex(a);
    ex.addAll(a->getExtractFailures());
    a->clear();
    throw ex;
  } catch (QorAlgorithm::RemoveFailure&) {
    QorAlgorithm::CannotRemoveException ex(a);
    ex.addAll(a->getRemoveFailures());
    a->clear();
    throw ex;
  }
}
}  // namespace

long QorAlgorithmI::apply(const QorChange& c, const QorExtractableI* e) {
  long id = e->getId();
  setMaxId(id);
  if (!uses(id)) return 0;
  if (_inSearch) throw QorNoChangeDuringSearchException();
  void* data = _dataTable[id];
  long r = applyGuarded(this, [&] { return doApply(&c, &data, e); });
  if (!r) throw QorAlgorithm::CannotChangeException(this, e);
  _dataTable[id] = data;
  return r;
}

long QorAlgorithmI::apply(const QorChange& c) {
  setMaxId();
  if (_inSearch) {
    QorTypeInfo t = c.getTypeInfo();
    if (t == QorRemoveFromAllChange::GetTypeInfo() || t == QorDestroyExtractableArray::GetTypeInfo()) {
      if (!usesAtLeastOne(c.getChangedExtractableArray().getImpl())) return 0;
    }
    throw QorNoChangeDuringSearchException();
  }
  if (c.isApplyingOnArray() && !usesAtLeastOne(c.getChangedExtractableArray().getImpl())) return 0;
  void* data = nullptr;
  long r = applyGuarded(this, [&] { return doApply(&c, &data, nullptr); });
  if (!r) throw QorAlgorithm::CannotChangeException(this);
  return r;
}

// --- evaluator link and solution manager ---

QorAlgorithmI* QorAlgorithmI::getModelEvaluator() {
  if (!_modelEvaluator && _env->getModelEvaluatorFactory()) {
    QorLocalEnvI* local = _env->getLocalEnv();
    _env->setLocalEnv(nullptr);
    try {
      _modelEvaluator = _env->getModelEvaluatorFactory()(_env);
    } catch (...) {
      _env->setLocalEnv(local);
      throw;
    }
    _env->setLocalEnv(local);
    if (_modelEvaluator) QorSetEvaluatorOwner(_modelEvaluator, this);
  }
  return _modelEvaluator;
}

void QorAlgorithmI::createSolutionManager(const char* name) {
  _solutionManager = new (_env) QorSolutionManagerI(this);
  _env->getPlugInManager()->add(_solutionManager, name);
}

void QorAlgorithmI::destroySolutionManager(const char* name) {
  if (_env->isEnding()) return;
  if (!_solutionManager) return;
  _env->getPlugInManager()->remove(_solutionManager, name);
  delete _solutionManager;
  _solutionManager = nullptr;
}

QorSolutionOperationsI* QorAlgorithmI::getSolutionOperations(const QorExtractableI* e) const {
  if (!_solutionManager) return nullptr;
  return _solutionManager->getOperations(e->getTypeIndex());
}

QOR_EXTENSION_OWNER_IMPL(QorAlgorithmI, _env->getGeneralAllocator())

// --- status and exceptions ---

std::ostream& operator<<(std::ostream& os, QorAlgorithm::Status s) {
  switch (static_cast<uint32_t>(s)) {
    case 0: return os << "Unknown";
    case 1: return os << "Feasible";
    case 2: return os << "Optimal";
    case 3: return os << "Infeasible";
    case 4: return os << "Unbounded";
    case 5: return os << "Infeasible or Unbounded";
    default: return os << "Error";
  }
}

QorAlgorithm::ListException::ListException(const char* message, const QorAlgorithmI* algorithm)
    : Exception(message, 0), _algorithm(algorithm), _list(nullptr) {
  QorEnvI* env = algorithm->getEnv();
  _list = new (env) QorArrayI(env, 0, 8);
}

QorAlgorithm::ListException::ListException(const char* message, const QorAlgorithmI* algorithm, QorArrayI* list)
    : Exception(message, 0), _algorithm(algorithm), _list(list) {}

long QorAlgorithm::ListException::getCount() const { return _list ? _list->getSize() : 0; }

QorExtractableI* QorAlgorithm::ListException::getObject(long i) const { return _list->at<QorExtractableI*>(i); }

void QorAlgorithm::ListException::add(const QorExtractableI* e) {
  _list->add<QorExtractableI*>(const_cast<QorExtractableI*>(e));
}

void QorAlgorithm::ListException::addAll(const QorArrayI* list) {
  if (!list) return;
  for (long i = 0; i < list->getSize(); ++i) _list->add<QorExtractableI*>(list->at<QorExtractableI*>(i));
}

void QorAlgorithm::ListException::end() {
  if (_list) delete _list;
  _list = nullptr;
}

void QorAlgorithm::ListException::printList(std::ostream& os) const {
  long n = getCount();
  if (n == 0) return;
  if (n == 1) {
    os << " extractable " << getObject(0)->getId();
    return;
  }
  os << " extractables ";
  for (long i = 0; i < n - 2; ++i) os << getObject(i)->getId() << ", ";
  os << getObject(n - 2)->getId() << " and " << getObject(n - 1)->getId();
}

QorAlgorithm::CannotExtractException::CannotExtractException(const QorAlgorithmI* algorithm)
    : ListException("QorAlgorithm cannot extract extractable", algorithm) {}

QorAlgorithm::CannotExtractException::CannotExtractException(const QorAlgorithmI* algorithm, const QorExtractableI* e)
    : ListException("QorAlgorithm cannot extract extractable", algorithm) {
  add(e);
}

void QorAlgorithm::CannotExtractException::print(std::ostream& os) const {
  os << "QorAlgorithm cannot extract";
  printList(os);
}

QorAlgorithm::CannotRemoveException::CannotRemoveException(const QorAlgorithmI* algorithm)
    : ListException("QorAlgorithm cannot remove extractable", algorithm) {}

void QorAlgorithm::CannotRemoveException::print(std::ostream& os) const {
  os << "QorAlgorithm " << static_cast<const void*>(_algorithm) << " cannot remove";
  printList(os);
}

QorAlgorithm::CannotChangeException::CannotChangeException(const QorAlgorithmI* algorithm)
    : ListException("QorAlgorithm cannot change extractable", algorithm) {}

QorAlgorithm::CannotChangeException::CannotChangeException(const QorAlgorithmI* algorithm, const QorExtractableI* e)
    : ListException("QorAlgorithm cannot change extractable", algorithm) {
  add(e);
}

QorAlgorithm::CannotChangeException::CannotChangeException(const char* message, const QorAlgorithmI* algorithm)
    : ListException(message, algorithm) {}

void QorAlgorithm::CannotChangeException::print(std::ostream& os) const {
  os << "QorAlgorithm " << static_cast<const void*>(_algorithm) << " cannot change";
  printList(os);
}

QorAlgorithm::NotExtractedException::NotExtractedException(const QorAlgorithmI* algorithm, const QorExtractableI* e)
    : Exception("The referenced QorExtractable has not been extracted by the QorAlgorithm", 0),
      _algorithm(algorithm),
      _e(e) {}

void QorAlgorithm::NotExtractedException::print(std::ostream& os) const {
  os << "QorExtractable " << _e->getId() << " " << _e->getRttiTypeName() << " has not been extracted by QorAlgorithm "
     << static_cast<const void*>(_algorithm);
}

QorAlgorithm::NoObjectiveException::NoObjectiveException(const QorAlgorithmI* algorithm)
    : Exception("No Objective has been extracted by the QorAlgorithm", 0), _algorithm(algorithm) {}

void QorAlgorithm::NoObjectiveException::print(std::ostream& os) const {
  os << " No Objective has been extracted by QorAlgorithm " << static_cast<const void*>(_algorithm);
}

// Value queries on the nodes of the engine's model layer, answered from the
// live search or from a kept solution.
#pragma once

class QacLaObject;
class QacAllocator;
class QacIntDomainIteratorI;

class QacEngineState {
 public:
  virtual ~QacEngineState() = default;
  virtual bool isEvaluable(const QacLaObject* node) const = 0;
  virtual void getIntVarBounds(const QacLaObject* var, long& min, long& max) const = 0;
  virtual bool hasObjective() const = 0;
  virtual long getNumberOfCriteria() const = 0;
  virtual bool contains(const QacLaObject* node) const = 0;
  virtual bool isAllFixed() const = 0;
  virtual bool isMinimizing() const = 0;
  virtual double getObjValue(long index) const = 0;
  virtual double getObjMin(long index) const = 0;
  virtual double getObjMax(long index) const = 0;
  // Integer variables.
  virtual bool isFixed(const QacLaObject* var) const = 0;
  virtual long getValue(const QacLaObject* var) const = 0;
  virtual long getUnsaturatedDomainSize(const QacLaObject* var) const = 0;
  virtual long getDomainSize(const QacLaObject* var) const = 0;
  virtual bool isInDomain(const QacLaObject* var, long value) const = 0;
  virtual void getBounds(const QacLaObject* var, long& min, long& max) const = 0;
  virtual long getMin(const QacLaObject* var) const = 0;
  virtual long getMax(const QacLaObject* var) const = 0;
  virtual QacIntDomainIteratorI* forwardDomainIterator(QacAllocator* allocator, const QacLaObject* var,
                                                       long from) const = 0;
  virtual QacIntDomainIteratorI* backwardDomainIterator(QacAllocator* allocator, const QacLaObject* var,
                                                        long from) const = 0;
};

// A walk over the values of an integer domain, shared by reference count.
class QacIntDomainIteratorI {
 public:
  virtual ~QacIntDomainIteratorI() = default;
  virtual long getValue() const = 0;
  virtual bool ok() const = 0;
  virtual void advance() = 0;
  virtual void ref() = 0;
  virtual void unref() = 0;
};

// Holds one reference-counted object, or none. A new object is counted
// before the old one is let go, so setting the held one again is safe.
template <class T>
class QacRefCountingHandle {
 public:
  QacRefCountingHandle() = default;
  explicit QacRefCountingHandle(T* impl) { _setImpl(impl); }
  QacRefCountingHandle(const QacRefCountingHandle& other) { _setImpl(other._impl); }
  QacRefCountingHandle& operator=(const QacRefCountingHandle& other) {
    _setImpl(other._impl);
    return *this;
  }
  ~QacRefCountingHandle() { _setImpl(nullptr); }

  void _setImpl(T* impl) {
    if (impl) impl->ref();
    if (_impl) _impl->unref();
    _impl = impl;
  }
  T* getImpl() const { return _impl; }

 protected:
  T* _impl = nullptr;
};

// The values of an integer domain in order; the handle must hold a walk.
class QacIntDomainIterator : public QacRefCountingHandle<QacIntDomainIteratorI> {
 public:
  using QacRefCountingHandle::QacRefCountingHandle;
  long _getValue() const { return _impl->getValue(); }
  bool _ok() const { return _impl->ok(); }
  void _advance() const { _impl->advance(); }
};

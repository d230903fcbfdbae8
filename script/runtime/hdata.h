// Reference-counted heap data of a virtual machine and counting pointers.
#pragma once

#include <iosfwd>
#include <type_traits>
#include <utility>

#include "script/runtime/base.h"

typedef void (*QijMapFn)(QijHDataPtr* slot);

class QijHData {
 public:
  explicit QijHData(QijVirtualMachine* vm);
  virtual ~QijHData();
  QijHData(const QijHData&) = delete;
  QijHData& operator=(const QijHData&) = delete;

  virtual void map(QijMapFn fn);
  virtual const char* getClassName() const;
  virtual void debugPrint(std::ostream& s, int contents);
  virtual void debugPrintValue(std::ostream& s);
  virtual void debugPrintContents(std::ostream& s);

  void allocateMemory(int n);
  void freeMemory(int n);
  QijVirtualMachine* getVM() const { return _vm; }
  QijVirtualMachine* getVMCheck();
  bool checkVM();

  void incRef() { ++refCount; }
  void decRef() {
    if (--refCount == 0) release();
  }
  // Destroys a datum whose last reference went; long chains of releases are
  // flattened into a loop so that they cannot exhaust the native stack.
  void release();

  // Data-list links, shared with the collector's lists.
  void linkInto(QijHData** head);
  void unlink();

  QijVirtualMachine* _vm;
  int refCount;
  int gcInfo;
  QijHData** _prevLink;
  QijHData* _next;
};

// Untyped counting pointer; the typed variants derive from it and add only
// the static type they hand out.
class QijHDataPtr {
 public:
  QijHDataPtr() : _ptr(nullptr) {}
  QijHDataPtr(QijHData* p) : _ptr(p) {
    if (p) p->incRef();
  }
  QijHDataPtr(const QijHDataPtr& o) : _ptr(o._ptr) {
    if (_ptr) _ptr->incRef();
  }
  QijHDataPtr(QijHDataPtr&& o) noexcept : _ptr(o._ptr) { o._ptr = nullptr; }
  ~QijHDataPtr() {
    if (_ptr) _ptr->decRef();
  }
  QijHDataPtr& operator=(const QijHDataPtr& o) {
    assignRaw(o._ptr);
    return *this;
  }
  QijHDataPtr& operator=(QijHDataPtr&& o) noexcept {
    if (this != &o) {
      QijHData* old = _ptr;
      _ptr = o._ptr;
      o._ptr = nullptr;
      if (old) old->decRef();
    }
    return *this;
  }
  QijHDataPtr& operator=(QijHData* p) {
    assignRaw(p);
    return *this;
  }

  // Increment the new datum before releasing the old one, so that
  // self-assignment and assignment of a datum held only by the old target
  // are safe.
  void assignRaw(QijHData* p) {
    if (p) p->incRef();
    QijHData* old = _ptr;
    _ptr = p;
    if (old) old->decRef();
  }
  void clear() { assignRaw(nullptr); }

  QijHData* getData() const { return _ptr; }
  bool isNull() const { return _ptr == nullptr; }
  explicit operator bool() const { return _ptr != nullptr; }
  bool operator==(const QijHDataPtr& o) const { return _ptr == o._ptr; }
  bool operator!=(const QijHDataPtr& o) const { return _ptr != o._ptr; }

 protected:
  QijHData* _ptr;
};

template <class T>
class QijHTPtr : public QijHDataPtr {
 public:
  QijHTPtr() {}
  QijHTPtr(T* p) : QijHDataPtr(static_cast<QijHData*>(p)) {}
  QijHTPtr(const QijHTPtr& o) : QijHDataPtr(o) {}
  QijHTPtr(QijHTPtr&& o) noexcept : QijHDataPtr(std::move(o)) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  QijHTPtr(const QijHTPtr<U>& o) : QijHDataPtr(o) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  QijHTPtr(QijHTPtr<U>&& o) noexcept : QijHDataPtr(std::move(o)) {}
  // Unchecked conversion from the untyped pointer; the caller knows the type.
  explicit QijHTPtr(const QijHDataPtr& o) : QijHDataPtr(o) {}

  QijHTPtr& operator=(const QijHTPtr& o) {
    assignRaw(o.getData());
    return *this;
  }
  QijHTPtr& operator=(QijHTPtr&& o) noexcept {
    QijHDataPtr::operator=(std::move(o));
    return *this;
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  QijHTPtr& operator=(const QijHTPtr<U>& o) {
    assignRaw(o.getData());
    return *this;
  }
  QijHTPtr& operator=(T* p) {
    assignRaw(static_cast<QijHData*>(p));
    return *this;
  }
  QijHTPtr& operator=(std::nullptr_t) {
    assignRaw(nullptr);
    return *this;
  }

  T* get() const { return static_cast<T*>(_ptr); }
  T* operator->() const { return static_cast<T*>(_ptr); }
  T& operator*() const { return *static_cast<T*>(_ptr); }
};

class QijHSymbol;
class QijHString;
class QijHPropIterator;
class QijHEnvironment;
class QijHSourceDesc;
class QijHSymbolMap;
class QijHArray;
class QijHVarSet;
class QijHExtensibleVarSet;
class QijHNumber;
class QijHInterpFunction;
class QijHCppHandle;

typedef QijHTPtr<QijHValue> QijHValuePtr;
typedef QijHTPtr<QijHSymbol> QijHSymbolPtr;
typedef QijHTPtr<QijHString> QijHStringPtr;
typedef QijHTPtr<QijHPropIterator> QijHPropIteratorPtr;
typedef QijHTPtr<QijHEnvironment> QijHEnvironmentPtr;
typedef QijHTPtr<QijHSourceDesc> QijHSourceDescPtr;
typedef QijHTPtr<QijHSymbolMap> QijHSymbolMapPtr;
typedef QijHTPtr<QijHArray> QijHArrayPtr;
typedef QijHTPtr<QijHVarSet> QijHVarSetPtr;
typedef QijHTPtr<QijHExtensibleVarSet> QijHExtensibleVarSetPtr;
typedef QijHTPtr<QijHNumber> QijHNumberPtr;
typedef QijHTPtr<QijHInterpFunction> QijHInterpFunctionPtr;
typedef QijHTPtr<QijHCppHandle> QijHCppHandlePtr;

class QijHeap {
 public:
  virtual ~QijHeap() {}
  virtual void* allocate(size_t size) = 0;
};

// Block arena for the parser's syntax nodes, emptied after every statement.
class QijTempHeap : public QijHeap {
 public:
  struct QijHeapBlock {
    size_t size;
    char* start;
    char* end;
    QijHeapBlock* next;
  };

  explicit QijTempHeap(size_t defaultBlockSize);
  ~QijTempHeap() override;
  void* allocate(size_t size) override;
  void reset();
  void free();

  size_t getDefaultBlockSize() const { return _defaultBlockSize; }
  QijHeapBlock* getFirstBlock() const { return _first; }
  QijHeapBlock* getCurrentBlock() const { return _current; }

 private:
  QijHeapBlock* newBlock(size_t count);
  size_t _defaultBlockSize;
  QijHeapBlock* _first;
  QijHeapBlock* _current;
};

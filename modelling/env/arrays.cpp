#include "modelling/env/arrays.h"

#include <cmath>
#include <cstdarg>
#include <cstring>

#include "modelling/env/env.h"
#include "modelling/env/numeric.h"

#include <sys/resource.h>
#include <unistd.h>

namespace {

// The most memory the process can ever get: the machine's memory, or less
// when the address space is limited.
unsigned long memoryCeiling() {
  static const unsigned long ceiling = [] {
    long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    unsigned long bytes = pages > 0 && pageSize > 0 ? static_cast<unsigned long>(pages) * static_cast<unsigned long>(pageSize)
                                                    : ~0UL;
    struct rlimit limit;
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < bytes)
      bytes = limit.rlim_cur;
    return bytes;
  }();
  return ceiling;
}

// An array that could never fit fails at once, before its blocks are filled
// one after the other until the machine runs out.
void checkFits(long n, long elementSize) {
  if (n > 0 && elementSize > 0 &&
      static_cast<unsigned long>(n) > memoryCeiling() / static_cast<unsigned long>(elementSize))
    throw QorMemoryException();
}

}  // namespace

// --- QorArrayI ---

QorArrayI::QorArrayI(QorGenAlloc* alloc, long n, long elementSize)
    : QorMemoryManagerObjectI(alloc), _capacity(n > 1 ? n : 1), _elementSize(elementSize), _count(n), _mask(0),
      _shift(0), _table(nullptr) {
  setShiftMod();
  allocData(_count);
  zeroData();
}

QorArrayI::QorArrayI(QorEnvI* env, long n, long elementSize) : QorArrayI(env->getGeneralAllocator(), n, elementSize) {}

QorArrayI::QorArrayI(QorGenAlloc* alloc, QorArrayI* source)
    : QorMemoryManagerObjectI(alloc), _capacity(source->_capacity), _elementSize(source->_elementSize),
      _count(source->_count), _mask(source->_mask), _shift(source->_shift), _table(nullptr) {
  if (_capacity <= 0) {  // a cleared source
    _capacity = 1;
    setShiftMod();
  }
  allocData(_count);
  long b = _mask + 1;
  long blocks = (_count + b - 1) / b;
  for (long i = 0; i < blocks; ++i)
    std::memcpy(_table[i], source->_table[i], static_cast<size_t>(b * _elementSize));
}

QorArrayI::QorArrayI(QorEnvI* env, QorArrayI* source) : QorArrayI(env->getGeneralAllocator(), source) {}

void QorArrayI::setShiftMod() {
  if (_capacity <= 1) {
    _shift = 0;
    _mask = 0;
    _capacity = 1;
    return;
  }
  long k = 1;
  while ((1L << (2 * k)) < _capacity) ++k;
  _shift = k;
  _mask = (1L << k) - 1;
  _capacity = 1L << (2 * k);
}

void QorArrayI::allocData(long n) {
  checkFits(n, _elementSize);
  long b = _mask + 1;
  _table = static_cast<void**>(_alloc->alloc(static_cast<size_t>(b) * sizeof(void*)));
  for (long i = 0; i < b; ++i) _table[i] = nullptr;
  long need = n > 1 ? n : 1;
  long blocks = (need + b - 1) / b;
  try {
    for (long i = 0; i < blocks; ++i) _table[i] = allocBlock(b);
  } catch (...) {
    for (long i = 0; i < blocks && _table[i]; ++i) freeBlock(_table[i], b);
    _alloc->free(_table, static_cast<size_t>(b) * sizeof(void*));
    _table = nullptr;
    throw;
  }
}

void QorArrayI::zeroData() {
  long b = _mask + 1;
  long blocks = (_count + b - 1) / b;
  for (long i = 0; i < blocks; ++i) std::memset(_table[i], 0, static_cast<size_t>(b * _elementSize));
}

void QorArrayI::grow(long n) {
  long m = n > 1 ? n : 1;
  if (_table && _capacity >= m) {
    long b = _mask + 1;
    long last = (m - 1) >> _shift;
    if (((_count - 1) >> _shift) >= last) return;
    if (_table[last]) return;
    for (long j = last; j >= 0 && !_table[j]; --j) _table[j] = allocBlock(b);
    return;
  }
  checkFits(m, _elementSize);
  long oldB = _mask + 1;
  void** oldTable = _table;
  long shift = _shift;
  long capacity = _capacity;
  if (capacity > 0 && oldTable) {
    while (capacity < m) {
      ++shift;
      capacity *= 4;
    }
  } else {
    capacity = m;
    if (capacity <= 1) {
      shift = 0;
      capacity = 1;
    } else {
      shift = 1;
      while ((1L << (2 * shift)) < capacity) ++shift;
      capacity = 1L << (2 * shift);
    }
  }
  long newB = 1L << shift;
  void** table = static_cast<void**>(_alloc->alloc(static_cast<size_t>(newB) * sizeof(void*)));
  for (long i = 0; i < newB; ++i) table[i] = nullptr;
  // Allocate every new block first, so that a failure leaves the array as it was.
  long needed = (m + newB - 1) / newB;
  long moveBlocks = (_count + newB - 1) / newB;
  if (moveBlocks > needed) needed = moveBlocks;
  long made = 0;
  try {
    for (; made < needed; ++made) table[made] = allocBlock(newB);
  } catch (...) {
    for (long i = 0; i < made; ++i) freeBlock(table[i], newB);
    _alloc->free(table, static_cast<size_t>(newB) * sizeof(void*));
    throw;
  }
  if (oldTable) {
    long perNew = newB / oldB;
    long oldIndex = 0;
    for (long j = 0; j < moveBlocks; ++j) {
      char* dest = static_cast<char*>(table[j]);
      for (long k = 0; k < perNew && oldIndex < oldB && oldTable[oldIndex]; ++k, ++oldIndex) {
        std::memcpy(dest + k * oldB * _elementSize, oldTable[oldIndex], static_cast<size_t>(oldB * _elementSize));
        freeBlock(oldTable[oldIndex], oldB);
        oldTable[oldIndex] = nullptr;
      }
    }
    for (long i = 0; i < oldB; ++i)
      if (oldTable[i]) freeBlock(oldTable[i], oldB);
    _alloc->free(oldTable, static_cast<size_t>(oldB) * sizeof(void*));
  }
  _table = table;
  _shift = shift;
  _mask = newB - 1;
  _capacity = capacity;
}

void QorArrayI::remove(long first, long n) {
  if (first < 0) throw QorArrayError("invalid index for first element to remove");
  if (first + n > _count) throw QorArrayError("Trying to remove too many elements");
  for (long i = first + n; i < _count; ++i)
    std::memcpy(getElement(i - n), getElement(i), static_cast<size_t>(_elementSize));
  _count -= n;
}

void QorArrayI::addArray(QorArrayI* source) {
  long n = source->_count;
  long old = _count;
  long t = old + n;
  ensure(t);
  _count = t;
  for (long k = 0; k < n; ++k)
    std::memcpy(getElement(old + k), source->getElement(k), static_cast<size_t>(_elementSize));
}

void QorArrayI::addArray(QorArrayI* source, long first, long last) {
  long n = last - first + 1;
  if (n <= 0) return;
  long old = _count;
  long t = old + n;
  ensure(t);
  _count = t;
  for (long k = 0; k < n; ++k)
    std::memcpy(getElement(old + k), source->getElement(first + k), static_cast<size_t>(_elementSize));
}

void QorArrayI::clear() {
  if (_table) {
    long b = _mask + 1;
    for (long i = 0; i < b; ++i)
      if (_table[i]) freeBlock(_table[i], b);
    _alloc->free(_table, static_cast<size_t>(b) * sizeof(void*));
  }
  _table = nullptr;
  _count = 0;
  _capacity = 0;
}

// --- typed arrays ---

namespace {
QorArrayI* makeArray(const QorEnv& env, long n) {
  QorEnvI* e = env.getImpl();
  if (!e) throw QorEmptyHandleException();
  return new (e) QorArrayI(e, n, 8);
}
QorArrayI* makeArray(const QorMemoryManager& mm, long n) {
  return new (mm.getImpl()) QorArrayI(mm.getImpl(), n, 8);
}
}  // namespace

QorNumArray::QorNumArray(const QorEnv& env, long n) : QorTypedArrayBase<double>(makeArray(env, n)) {}
QorNumArray::QorNumArray(const QorMemoryManager& mm, long n) : QorTypedArrayBase<double>(makeArray(mm, n)) {}

QorNumArray::QorNumArray(const QorEnv& env, long n, double v) {
  if (n != 1) throw QorWrongUsage("QorNumArray::QorNumArray: n != 1");
  _impl = makeArray(env, 0);
  add(v);
}

QorNumArray::QorNumArray(const QorEnv& env, long n, double v1, QorVarArgsNum v2, ...) {
  if (n < 2) throw QorWrongUsage("QorNumArray::QorNumArray: n must be >=2");
  _impl = makeArray(env, 0);
  add(v1);
  add(v2);
  va_list ap;
  va_start(ap, v2);
  for (long i = 2; i < n; ++i) add(va_arg(ap, double));
  va_end(ap);
}

QorNumArray::QorNumArray(const QorEnv& env, long n, int v1, QorVarArgsNum v2, ...) {
  if (n < 2) throw QorWrongUsage("QorNumArray::QorNumArray: n must be >=2");
  _impl = makeArray(env, 0);
  add(static_cast<double>(v1));
  add(v2);
  va_list ap;
  va_start(ap, v2);
  for (long i = 2; i < n; ++i) add(static_cast<double>(va_arg(ap, int)));
  va_end(ap);
}

QorNumArray::QorNumArray(const QorEnv& env, long n, long v1, QorVarArgsNum v2, ...) {
  if (n < 2) throw QorWrongUsage("QorNumArray::QorNumArray: n must be >=2");
  _impl = makeArray(env, 0);
  add(static_cast<double>(v1));
  add(v2);
  va_list ap;
  va_start(ap, v2);
  for (long i = 2; i < n; ++i) add(static_cast<double>(va_arg(ap, long)));
  va_end(ap);
}

bool QorNumArray::areElementsInteger() const {
  for (long i = 0; i < getSize(); ++i)
    if ((*this)[i] != std::floor((*this)[i])) return false;
  return true;
}

bool QorNumArray::areElementsBoolean() const {
  for (long i = 0; i < getSize(); ++i) {
    double v = (*this)[i];
    if (v != std::floor(v) || (v != 0 && v != 1)) return false;
  }
  return true;
}

bool QorNumArray::contains(double v) const {
  if (!_impl) throw QorEmptyHandleException("Empty Handle in QorNumArray::contains");
  for (long i = 0; i < getSize(); ++i)
    if ((*this)[i] == v) return true;
  return false;
}

QorIntArray QorNumArray::toIntArray() const {
  if (!areElementsInteger()) throw QorBadConversion();
  QorIntArray r(_impl->getEnv(), getSize());
  for (long i = 0; i < getSize(); ++i) r[i] = QorTrunc((*this)[i]);
  return r;
}

QorIntArray::QorIntArray(const QorEnv& env, long n) : QorTypedArrayBase<long>(makeArray(env, n)) {}
QorIntArray::QorIntArray(const QorMemoryManager& mm, long n) : QorTypedArrayBase<long>(makeArray(mm, n)) {}

QorIntArray::QorIntArray(const QorEnv& env, long n, long v) {
  if (n != 1) throw QorWrongUsage("QorIntArray::QorIntArray: n != 1");
  _impl = makeArray(env, 0);
  add(v);
}

QorIntArray::QorIntArray(const QorEnv& env, long n, long v1, QorVarArgsInt v2, ...) {
  if (n < 2) throw QorWrongUsage("QorIntArray::QorIntArray: n must be >= 2");
  _impl = makeArray(env, 0);
  add(v1);
  add(v2);
  va_list ap;
  va_start(ap, v2);
  for (long i = 2; i < n; ++i) add(va_arg(ap, long));
  va_end(ap);
}

QorIntArray::QorIntArray(const QorEnv& env, long n, int v1, QorVarArgsInt v2, ...) {
  if (n < 2) throw QorWrongUsage("QorIntArray::QorIntArray: n must be >= 2");
  _impl = makeArray(env, 0);
  add(static_cast<long>(v1));
  add(v2);
  va_list ap;
  va_start(ap, v2);
  for (long i = 2; i < n; ++i) add(static_cast<long>(va_arg(ap, int)));
  va_end(ap);
}

bool QorIntArray::areElementsBoolean() const {
  for (long i = 0; i < getSize(); ++i)
    if ((*this)[i] != 0 && (*this)[i] != 1) return false;
  return true;
}

bool QorIntArray::contains(long v) const {
  if (!_impl) throw QorWrongUsage("Empty Handle in QorIntArray::contains");
  for (long i = 0; i < getSize(); ++i)
    if ((*this)[i] == v) return true;
  return false;
}

bool QorIntArray::contains(const QorIntArray& other) const {
  if (!_impl) throw QorWrongUsage("Empty Handle in QorIntArray::contains");
  for (long i = 0; i < other.getSize(); ++i)
    if (!contains(other[i])) return false;
  return true;
}

void QorIntArray::discard(long v) const {
  if (!_impl) throw QorWrongUsage("Empty Handle in QorIntArray::remove");
  for (long i = getSize() - 1; i >= 0; --i) {
    if ((*this)[i] == v) {
      _impl->remove(i, 1);
      return;
    }
  }
}

void QorIntArray::discard(const QorIntArray& other) const {
  for (long i = 0; i < other.getSize(); ++i) discard(other[i]);
}

QorNumArray QorIntArray::toNumArray() const {
  QorNumArray r(_impl->getEnv(), getSize());
  for (long i = 0; i < getSize(); ++i) r[i] = static_cast<double>((*this)[i]);
  return r;
}

QorAnyArray QorIntArray::toAnyArray() const {
  QorAnyArray r(_impl->getEnv(), getSize());
  for (long i = 0; i < getSize(); ++i) std::memcpy(&r[i], &(*this)[i], 8);
  return r;
}

QorBoolArray::QorBoolArray(const QorEnv& env, long n, long v) {
  if (n != 1) throw QorWrongUsage("QorBoolArray::QorBoolArray: n != 1");
  _impl = makeArray(env, 0);
  add(v);
}

QorBoolArray::QorBoolArray(const QorEnv& env, long n, long v1, QorVarArgsInt v2, ...) {
  if (n < 2) throw QorWrongUsage("QorBoolArray::QorBoolArray: n must be >= 2");
  _impl = makeArray(env, 0);
  add(v1);
  add(v2);
  va_list ap;
  va_start(ap, v2);
  for (long i = 2; i < n; ++i) add(va_arg(ap, long) != 0 ? 1L : 0L);
  va_end(ap);
}

QorAnyArray::QorAnyArray(const QorEnv& env, long n) : QorTypedArrayBase<void*>(makeArray(env, n)) {}
QorAnyArray::QorAnyArray(const QorMemoryManager& mm, long n) : QorTypedArrayBase<void*>(makeArray(mm, n)) {}

QorNumArray2::QorNumArray2(const QorEnv& env, long n) : QorTypedArrayBase<QorArrayI*>(makeArray(env, n)) {}
QorNumArray2::QorNumArray2(const QorEnv& env, long n, QorNumArray a) : QorTypedArrayBase<QorArrayI*>(makeArray(env, n)) {
  add(a);
}

bool QorNumArray2::equal(const QorNumArray& a, const QorNumArray& b) {
  if (!a.getImpl() || !b.getImpl() || a.getSize() != b.getSize()) return false;
  for (long i = 0; i < a.getSize(); ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

bool QorNumArray2::contains(const QorNumArray& a) const {
  if (!a.getImpl()) return false;
  for (long i = 0; i < getSize(); ++i)
    if (equal(get(i), a)) return true;
  return false;
}

QorIntArrayArray::QorIntArrayArray(const QorEnv& env, long n) : QorTypedArrayBase<QorArrayI*>(makeArray(env, n)) {}
QorIntArrayArray::QorIntArrayArray(const QorEnv& env, long n, QorIntArray a)
    : QorTypedArrayBase<QorArrayI*>(makeArray(env, n)) {
  add(a);
}

bool QorIntArrayArray::equal(const QorIntArray& a, const QorIntArray& b) {
  if (!a.getImpl() || !b.getImpl() || a.getSize() != b.getSize()) return false;
  for (long i = 0; i < a.getSize(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

bool QorIntArrayArray::contains(const QorIntArray& a) const {
  if (!a.getImpl()) return false;
  for (long i = 0; i < getSize(); ++i)
    if (equal(get(i), a)) return true;
  return false;
}

// Script arrays.
#include "script/runtime/harray.h"

#include <cmath>
#include <new>
#include <ostream>
#include <vector>

#include "script/runtime/config.h"
#include "script/runtime/vm.h"

QijHArray::QijHArray(QijVirtualMachine* vm, int capacity, double growth)
    : QijHStdObject(vm), _length(0), _elements(vm, capacity, growth) {
  _prototype = vm->_arrayPrototype;
}

QijHArray::QijHArray(const QijHArrayPtr& other)
    : QijHStdObject(other->getVM()), _length(other->_length), _elements(other->getVM(), 0, 1.5) {
  _prototype = _vm->_arrayPrototype;
  _elements.copyFrom(other->_elements);
}

QijHArray::~QijHArray() {}

void QijHArray::map(QijMapFn fn) {
  QijHStdObject::map(fn);
  _elements.map(fn);
}

void QijHArray::getElement(unsigned index, QijHValuePtr& out) {
  int i = _elements.getPropertyIndex(index);
  if (i < 0 || !_elements.getValue(i)) {
    out = _vm->_null;
    return;
  }
  out = static_cast<QijHValue*>(_elements.getValue(i));
}

void QijHArray::setElement(unsigned index, const QijHValuePtr& value) {
  QijHValuePtr keep(value);
  int i = _elements.getPropertyIndexCreate(index);
  _elements.setValue(i, keep.getData());
  if (index >= _length) _length = index + 1;
}

void QijHArray::deleteElement(unsigned index) {
  if (!_elements.removeProperty(index)) return;
  int n = _elements.getCount();
  _length = n == 0 ? 0 : _elements.getKey(n - 1) + 1;
}

QijStatus QijHArray::toUInt32Index(const QijHValuePtr& key, unsigned& out) {
  double d;
  if (key->toNumberStd(d) != QIJ_STAT_OK) return QIJ_STAT_NOT_NUMBER;
  if (!(d >= 0 && d <= 4294967295.0)) return QIJ_STAT_NOT_NUMBER;
  out = (unsigned)d;
  return (double)out == d ? QIJ_STAT_OK : QIJ_STAT_NOT_INTEGER;
}

QijStatus QijHArray::decodeArgument(const QijHValuePtr& key, unsigned& index, int& isLength) {
  isLength = 0;
  if (toUInt32Index(key, index) == QIJ_STAT_OK && index != 4294967295u)
    return QIJ_STAT_OK;
  QijHSymbolPtr sym;
  if (key->toSymbol(sym) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  if (sym == _vm->_symLength) {
    isLength = 1;
    return QIJ_STAT_OK;
  }
  return QIJ_STAT_NOT_NUMBER;
}

void QijHArray::forceLength(const QijHValuePtr& value) {
  unsigned n;
  if (toUInt32Index(value, n) != QIJ_STAT_OK) return;
  if (n < _length) {
    while (_elements.getCount() > 0 && _elements.getKey(_elements.getCount() - 1) >= n)
      _elements.removeProperty(_elements.getKey(_elements.getCount() - 1));
  }
  _length = n;
}

QijStatus QijHArray::getProperty(const QijHValuePtr& key, QijHValuePtr& result) {
  unsigned index;
  int isLength;
  QijStatus s = decodeArgument(key, index, isLength);
  if (s == QIJ_STAT_ERROR) return s;
  if (s == QIJ_STAT_OK) {
    if (isLength)
      _vm->getNumber((double)_length, result);
    else
      getElement(index, result);
    return QIJ_STAT_OK;
  }
  return QijHStdObject::getProperty(key, result);
}

QijStatus QijHArray::getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  if (name == _vm->_symLength) {
    _vm->getNumber((double)_length, result);
    return QIJ_STAT_OK;
  }
  return QijHStdObject::getNamedProperty(name, result);
}

QijStatus QijHArray::setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) {
  if (name == _vm->_symLength) {
    forceLength(value);
    return QIJ_STAT_OK;
  }
  return QijHStdObject::setNamedProperty(name, value);
}

QijStatus QijHArray::putProperty(const QijHValuePtr& key, const QijHValuePtr& value) {
  unsigned index;
  int isLength;
  QijStatus s = decodeArgument(key, index, isLength);
  if (s == QIJ_STAT_ERROR) return s;
  if (s == QIJ_STAT_OK) {
    if (isLength)
      forceLength(value);
    else
      setElement(index, value);
    return QIJ_STAT_OK;
  }
  return QijHStdObject::putProperty(key, value);
}

QijStatus QijHArray::putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) {
  if (name == _vm->_symLength) {
    forceLength(value);
    return QIJ_STAT_OK;
  }
  return QijHStdObject::putNamedProperty(name, value);
}

QijStatus QijHArray::deleteProperty(const QijHValuePtr& key) {
  unsigned index;
  int isLength;
  QijStatus s = decodeArgument(key, index, isLength);
  if (s == QIJ_STAT_ERROR) return s;
  if (s == QIJ_STAT_OK) {
    if (isLength) return _vm->returnDeleteDontDeletePropertyStatus(_vm->_symLength, self());
    deleteElement(index);
    return QIJ_STAT_OK;
  }
  return QijHStdObject::deleteProperty(key);
}

QijStatus QijHArray::deleteNamedProperty(const QijHSymbolPtr& name) {
  if (name == _vm->_symLength) return _vm->returnDeleteDontDeletePropertyStatus(name, self());
  return QijHStdObject::deleteNamedProperty(name);
}

QijStatus QijHArray::compare(QijHValue* a, QijHValue* b, const QijHValuePtr& compareFn,
                             double& out) {
  if (compareFn) {
    QijHValuePtr args[2] = {QijHValuePtr(a), QijHValuePtr(b)};
    QijHValuePtr r;
    if (compareFn->funcall(_vm->_undefined, 2, args, r) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
    if (!r || r->getType() != QIJ_TYPE_NUMBER) return _vm->returnError(RT_SORT_FN_BAD_RETURN, r);
    r->toNumberStd(out);
    return QIJ_STAT_OK;
  }
  QijHStringPtr sa, sb;
  if (a->toString(sa) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  if (b->toString(sb) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
  out = sa->getText().compare(sb->getText());
  return QIJ_STAT_OK;
}

static QijHValue* valueOf(QijUIntOTable::Pair& p, QijVirtualMachine* vm) {
  return p.value ? static_cast<QijHValue*>(p.value) : vm->_null.get();
}

QijStatus QijHArray::qsort(QijUIntOTable::Pair* pairs, int lo, int hi, const QijHValuePtr& fn) {
  // Recurse on the smaller side, loop on the larger: the stack stays shallow.
  while (hi > lo) {
    QijHValuePtr pivot(valueOf(pairs[hi], _vm));
    int i = lo - 1, j = hi;
    for (;;) {
      for (;;) {
        i++;
        if (i == hi) break;
        double c;
        if (compare(valueOf(pairs[i], _vm), pivot.get(), fn, c) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
        if (!(c < 0 || std::isnan(c))) break;
      }
      for (;;) {
        j--;
        if (j <= 0) {
          j = 0;
          break;
        }
        double c;
        if (compare(valueOf(pairs[j], _vm), pivot.get(), fn, c) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
        if (!(c > 0 || std::isnan(c))) break;
      }
      if (i < j) {
        std::swap(pairs[i].value, pairs[j].value);
      } else {
        break;
      }
    }
    std::swap(pairs[i].value, pairs[hi].value);
    if (i - 1 - lo < hi - (i + 1)) {
      if (qsort(pairs, lo, i - 1, fn) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
      lo = i + 1;
    } else {
      if (qsort(pairs, i + 1, hi, fn) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
      hi = i - 1;
    }
  }
  return QIJ_STAT_OK;
}

QijStatus QijHArray::sort(const QijHValuePtr& compareFn) {
  QijHValuePtr keep(this);
  int n = _elements.getCount();
  // Sort a private copy so that a comparison function that changes the
  // array cannot pull the table out from under the sort.
  std::vector<QijUIntOTable::Pair> pairs(_elements.getEntries(), _elements.getEntries() + n);
  std::vector<QijHValuePtr> hold;
  hold.reserve(n);
  for (auto& p : pairs) hold.emplace_back(static_cast<QijHValue*>(p.value));
  QijStatus s = qsort(pairs.data(), 0, n - 1, compareFn);
  if (s != QIJ_STAT_OK) return s;
  // Renumber 0..count-1 in sorted order.
  QijUIntOTable& t = _elements;
  for (int i = t.getCount() - 1; i >= 0; i--) t.removeProperty(t.getKey(i));
  for (int i = 0; i < n; i++) {
    int k = t.getPropertyIndexCreate((unsigned)i);
    t.setValue(k, pairs[i].value);
  }
  return QIJ_STAT_OK;
}

QijStatus QijHArray::join(const QijHStringPtr& separator, QijHValuePtr& out) {
  QijHValuePtr keep(this);
  int count = _elements.getCount();
  unsigned len = _length;
  long long nastrs = (long long)count + (len > 1 ? len : 1) - 1;
  if (nastrs > 0x3fffffffLL) throw std::bad_alloc();
  std::vector<QijString> pieces;
  pieces.reserve((size_t)std::min<long long>(nastrs, 1 << 20));
  const QijString& sep = separator->getText();
  long long last = -1;
  // An element's toString may change the array; read the table afresh.
  for (int i = 0; i < _elements.getCount(); i++) {
    unsigned idx = _elements.getKey(i);
    long long gaps = (long long)idx - last;
    if (last < 0) gaps = idx;
    for (long long g = 0; g < gaps; g++) pieces.push_back(sep);
    QijHValuePtr v(valueOf(_elements.getEntries()[i], _vm));
    QijHStringPtr t;
    if (v->toString(t) != QIJ_STAT_OK) return QIJ_STAT_ERROR;
    pieces.push_back(t->getText());
    last = idx;
  }
  long long tail = last < 0 ? (long long)len - 1 : (long long)len - (last + 1);
  for (long long g = 0; g < tail; g++) pieces.push_back(sep);
  if ((long long)pieces.size() != nastrs) QijConfig::AssertFailed("index == nastrs", "src/harray", 400);
  if (pieces.empty()) {
    out = new QijHString(_vm, "");
    return QIJ_STAT_OK;
  }
  QijString r(QijStringRepFactory::GetFactory()->catenate(pieces.data(), (int)pieces.size()));
  out = new QijHString(_vm, r);
  return QIJ_STAT_OK;
}

void QijHArray::reverse() {
  int n = _elements.getCount();
  QijUIntOTable::Pair* p = _elements.getEntries();
  for (int i = 0; i < n; i++) p[i].key = _length - 1 - p[i].key;
  for (int i = 0, j = n - 1; i < j; i++, j--) std::swap(p[i], p[j]);
}


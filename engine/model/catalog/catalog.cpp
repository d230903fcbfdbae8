#include "engine/model/catalog/catalog.h"

#include <algorithm>
#include <cstring>
#include <atomic>

#include "engine/core/base/parallel_lock.h"
#include "engine/core/util/msort.h"
#include "engine/model/catalog/signature_table.h"
#include "engine/model/catalog/user_part.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"

namespace {

constexpr int kNbOperators = 17;
const char* const kOperatorSymbols[kNbOperators] = {">", "==", "+",  "*", "&&", "<=", "!=", ">=", "!",
                                                    "/", "=>", "<", "||", "%", "-",  "^",  "div"};

uint64_t hashName(const char* name) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
    h ^= *p;
    h *= 0x100000001b3ULL;
  }
  return h;
}

// Open addressing over names, built once; lookups allocate nothing and
// compare texts only when the full hashes agree.
template <class T>
class NameIndex {
 public:
  void build(const std::vector<std::pair<const char*, T>>& entries) {
    size_t n = 16;
    while (n < 4 * entries.size()) n <<= 1;
    _slots.assign(n, Slot{nullptr, 0, T()});
    for (const auto& e : entries) {
      uint64_t h = hashName(e.first);
      size_t i = h & (n - 1);
      while (_slots[i].name) i = (i + 1) & (n - 1);
      _slots[i] = Slot{e.first, h, e.second};
    }
  }
  T find(const char* name) const {
    if (!name || _slots.empty()) return T();
    uint64_t h = hashName(name);
    size_t mask = _slots.size() - 1;
    for (size_t i = h & mask; _slots[i].name; i = (i + 1) & mask) {
      if (_slots[i].hash == h && std::strcmp(name, _slots[i].name) == 0) return _slots[i].value;
    }
    return T();
  }

 private:
  struct Slot {
    const char* name;
    uint64_t hash;
    T value;
  };
  std::vector<Slot> _slots;
};

// Flavors accepted for each flavor by ordinary parameters, as bit masks.
struct ConversionTable {
  uint64_t accepted[QacLaNbFlavors] = {};
  ConversionTable() {
    using F = QacLaFlavor;
    for (int f = 1; f < QacLaNbFlavors; ++f) accepted[f] = uint64_t(1) << f;
    auto also = [&](F from, std::initializer_list<F> to) {
      for (F t : to) accepted[int(from)] |= uint64_t(1) << int(t);
    };
    also(F::Int, {F::Float, F::IntExpr, F::FloatExpr, F::IntVar});
    also(F::Float, {F::FloatExpr});
    also(F::FloatVar, {F::FloatExpr});
    also(F::IntExpr, {F::FloatExpr, F::IntVar});
    also(F::BoolExpr, {F::IntExpr, F::FloatExpr, F::IntVar, F::Constraint});
    also(F::CumulAtom, {F::CumulExpr});
    also(F::CumulFunction, {F::CumulExpr});
    also(F::IntExprArray, {F::FloatExprArray});
    also(F::BoolExprArray, {F::IntExprArray, F::FloatExprArray});
    also(F::IntVarArray, {F::IntExprArray, F::FloatExprArray});
    also(F::IntArray, {F::IntExprArray, F::FloatExprArray, F::FloatArray});
    also(F::FloatArray, {F::FloatExprArray});
    also(F::IntValueSelector, {F::IntValueChooser});
    also(F::IntValueSelectorArray, {F::IntValueChooser});
    also(F::IntVarSelector, {F::IntVarChooser});
    also(F::IntVarSelectorArray, {F::IntVarChooser});
  }
};
const ConversionTable kConversions;

}  // namespace

// The built-in part of every catalog, made once per process.
struct QacLaBuiltinCatalog {
  std::vector<QacLaPrototype> prototypes;          // by row; own the names and specs
  std::vector<QacLaSignature*> byIndex;            // creation order
  std::vector<const QacLaSignature*> sorted;       // by (type, index)
  int64_t byType[QacLaNbTypes + 1] = {};
  std::vector<std::vector<const QacLaSignature*>> overloadStore;
  std::vector<QacLaOperation> operations;
  QacLaOperation operators[kNbOperators];
  NameIndex<const QacLaOperation*> operationIndex;
  NameIndex<const QacLaOperation*> operatorIndex;
  NameIndex<const QacLaSignature*> typedArrayIndex;
  const QacLaSignature* intArray = nullptr;
  const QacLaSignature* floatArray = nullptr;
  const QacLaSignature* intervalVarArray = nullptr;
  const QacLaSignature* tupleSet = nullptr;

  QacLaBuiltinCatalog();
  static const QacLaBuiltinCatalog& get();
};

const QacLaBuiltinCatalog& QacLaBuiltinCatalog::get() {
  static std::atomic<const QacLaBuiltinCatalog*> table{nullptr};
  const QacLaBuiltinCatalog* t = table.load(std::memory_order_acquire);
  if (t) return *t;
  // Built once per process, under the engine lock; never freed.
  struct Locked {
    Locked() { QacParallel::Lock(); }
    ~Locked() { QacParallel::Unlock(); }
  } locked;
  t = table.load(std::memory_order_relaxed);
  if (!t) {
    t = new QacLaBuiltinCatalog;
    table.store(t, std::memory_order_release);
  }
  return *t;
}

QacLaBuiltinCatalog::QacLaBuiltinCatalog() {
  QacLaSignatureFamilies families;
  QacLaRegisterSignatureFamilies(families);
  prototypes.resize(QacLaNbBuiltinSignatures);
  byIndex.reserve(QacLaNbBuiltinSignatures);
  for (int row = 0; row < QacLaNbBuiltinSignatures; ++row) {
    const QacLaSignatureRow& r = QacLaSignatureRows[row];
    QacLaPrototype& p = prototypes[row];
    if (!QacLaParsePrototype(r.prototype, p)) throw QacLaErrorReporter::exceptionShouldNotBeReached(r.prototype);
    // alternative's omitted cardinality stands for 1.
    if (row + 1 == 165 && p.defaults.size() == 1) p.defaults[0] = 1;
    QacLaSignatureData d;
    d.name = p.name.c_str();
    d.prototype = r.prototype;
    d.index = uint16_t(row + 1);
    d.resultFlavor = p.resultFlavor;
    d.objectType = r.objectType;
    d.flags = r.flags;
    d.variant = r.variant;
    d.minParams = p.minParams;
    d.maxParams = int64_t(p.specs.size());
    d.paramSpecs = p.specs.empty() ? nullptr : p.specs.data();
    d.defaults = p.defaults.empty() ? nullptr : p.defaults.data();
    d.rangeRules = p.rangeRules.empty() ? nullptr : p.rangeRules.data();
    d.elementFlavor = uint32_t(p.elementFlavor);
    d.priority = r.priority;
    d.minVersion = r.minVersion;
    d.maxVersion = r.maxVersion;
    QacLaSignatureFamilies::Maker make = families.getMaker(row);
    byIndex.push_back(make ? make(d) : new QacLaPendingSignature(d));
  }

  sorted.assign(byIndex.begin(), byIndex.end());
  static_assert(sizeof(const QacLaSignature*) == sizeof(uint64_t), "one word per signature pointer");
  QacMsortWords(sorted.data(), sorted.size(), 1, [](const void* a, const void* b) {
    return QacLaCmpSignatures(*static_cast<const QacLaSignature* const*>(a),
                              *static_cast<const QacLaSignature* const*>(b));
  });
  int64_t cursor = 0;
  for (int t = 0; t < QacLaNbTypes; ++t) {
    byType[t] = cursor;
    while (cursor < int64_t(sorted.size()) && sorted[cursor]->objectType == t) ++cursor;
  }
  byType[QacLaNbTypes] = cursor;

  // Named functions: call syntax, not a typed array; one operation per name,
  // overloads in creation order, operations in byte order of their names.
  std::vector<const QacLaSignature*> functions;
  std::vector<std::pair<const char*, const QacLaSignature*>> arrays;
  for (const QacLaSignature* s : byIndex) {
    if (s->elementFlavor != 0) {
      arrays.emplace_back(s->name, s);
    } else if (s->priority < 0) {
      functions.push_back(s);
    }
  }
  std::stable_sort(functions.begin(), functions.end(), [](const QacLaSignature* a, const QacLaSignature* b) {
    return std::strcmp(a->name, b->name) < 0;
  });
  for (size_t i = 0; i < functions.size();) {
    size_t j = i;
    while (j < functions.size() && std::strcmp(functions[j]->name, functions[i]->name) == 0) ++j;
    overloadStore.emplace_back(functions.begin() + i, functions.begin() + j);
    i = j;
  }
  for (const auto& overloads : overloadStore) {
    operations.push_back(QacLaOperation{overloads.data(), int64_t(overloads.size())});
  }
  std::vector<std::pair<const char*, const QacLaOperation*>> named;
  for (const QacLaOperation& op : operations) named.emplace_back(op.getName(), &op);
  operationIndex.build(named);

  std::vector<std::pair<const char*, const QacLaOperation*>> symbols;
  std::vector<std::vector<const QacLaSignature*>> operatorStore(kNbOperators);
  for (const QacLaSignature* s : byIndex) {
    if (s->priority < 0 || s->name[0] == '\0') continue;
    for (int k = 0; k < kNbOperators; ++k) {
      if (std::strcmp(s->name, kOperatorSymbols[k]) == 0) operatorStore[k].push_back(s);
    }
  }
  for (int k = 0; k < kNbOperators; ++k) {
    overloadStore.push_back(operatorStore[k]);
  }
  for (int k = 0; k < kNbOperators; ++k) {
    const auto& overloads = overloadStore[overloadStore.size() - kNbOperators + k];
    operators[k] = QacLaOperation{overloads.data(), int64_t(overloads.size())};
    symbols.emplace_back(kOperatorSymbols[k], &operators[k]);
  }
  operatorIndex.build(symbols);
  typedArrayIndex.build(arrays);
  intArray = typedArrayIndex.find("intArray");
  floatArray = typedArrayIndex.find("floatArray");
  intervalVarArray = typedArrayIndex.find("intervalVarArray");
  tupleSet = typedArrayIndex.find("tupleSet");
}

QacLaCatalog::QacLaCatalog(QacMemoryMeter*)
    : _builtin(QacLaBuiltinCatalog::get()),
      greaterOp(_builtin.operators[0]),
      equalOp(_builtin.operators[1]),
      plusOp(_builtin.operators[2]),
      timesOp(_builtin.operators[3]),
      andOp(_builtin.operators[4]),
      lessOrEqualOp(_builtin.operators[5]),
      diffOp(_builtin.operators[6]),
      greaterOrEqualOp(_builtin.operators[7]),
      notOp(_builtin.operators[8]),
      floatDivOp(_builtin.operators[9]),
      ifThenOp(_builtin.operators[10]),
      lessOp(_builtin.operators[11]),
      orOp(_builtin.operators[12]),
      modOp(_builtin.operators[13]),
      minusOp(_builtin.operators[14]),
      powerOp(_builtin.operators[15]),
      intDivOp(_builtin.operators[16]),
      intArraySignature(_builtin.intArray),
      floatArraySignature(_builtin.floatArray),
      intervalVarArraySignature(_builtin.intervalVarArray),
      tupleSetSignature(_builtin.tupleSet) {
  _user = new UserPart;
}

QacLaCatalog::~QacLaCatalog() { delete _user; }

// User signatures are all of the last type, UserObject, so they follow the
// built-in ones in the sorted order.
int64_t QacLaCatalog::getNbSignatures() const {
  return int64_t(_builtin.sorted.size() + _user->signatures.size());
}

const QacLaSignature* QacLaCatalog::getSignature(int64_t position) const {
  int64_t builtin = int64_t(_builtin.sorted.size());
  return position < builtin ? _builtin.sorted[position] : _user->signatures[position - builtin];
}

const QacLaSignature* QacLaCatalog::getSignatureByIndex(int64_t index) const {
  return index >= 1 && index <= int64_t(_builtin.byIndex.size()) ? _builtin.byIndex[index - 1] : nullptr;
}

const QacLaSignature* const* QacLaCatalog::getSignaturesOfType(QacLaType type, int64_t& count) const {
  if (type == QacLaType::UserObject) {
    count = int64_t(_user->signatures.size());
    return _user->signatures.data();
  }
  int t = int(type);
  count = _builtin.byType[t + 1] - _builtin.byType[t];
  return _builtin.sorted.data() + _builtin.byType[t];
}

int64_t QacLaCatalog::getNbOperations() const {
  return int64_t(_builtin.operations.size() + _user->operations.size());
}

const QacLaOperation& QacLaCatalog::getOperation(int64_t i) const {
  int64_t builtin = int64_t(_builtin.operations.size());
  return i < builtin ? _builtin.operations[i] : _user->operations[i - builtin];
}

const QacLaOperation* QacLaCatalog::findOperation(const char* name) const {
  if (const QacLaOperation* op = _builtin.operationIndex.find(name)) return op;
  for (const QacLaOperation& op : _user->operations) {
    if (std::strcmp(op.getName(), name) == 0) return &op;
  }
  return nullptr;
}

const QacLaSignature* QacLaCatalog::findTypedArray(const char* name) const {
  return _builtin.typedArrayIndex.find(name);
}

const QacLaOperation* QacLaCatalog::findOperator(const char* symbol) const {
  return _builtin.operatorIndex.find(symbol);
}

bool QacLaCatalog::convertsTo(QacLaFlavor given, QacLaFlavor wanted) {
  return given == wanted || (kConversions.accepted[int(given)] >> int(wanted) & 1) != 0;
}

const QacLaSignature* QacLaCatalog::getSignatureFor(const QacLaObject* node, int64_t quiet) const {
  int64_t count;
  const QacLaSignature* const* slice = getSignaturesOfType(node->getType(), count);
  const int64_t n = node->getNbChildren();
  const QacLaSignature* firstCandidate = nullptr;
  for (int64_t k = 0; k < count; ++k) {
    const QacLaSignature* s = slice[k];
    if (s->hasFlag(QacLaSignature::MatchVariant) && s->variant != node->getSubtype()) continue;
    if (!firstCandidate) firstCandidate = s;
    if (n < s->minChildren || n > s->maxChildren) continue;
    if (s->hasFlag(QacLaSignature::FreeArguments)) return s;
    bool fits = true;
    if (s->elementFlavor == 0) {
      int64_t c = 0;
      for (int64_t i = 0; i < s->maxParams && c < n && fits; ++i) {
        if (!s->isChildParam(i)) continue;
        const QacLaObject* child = node->getChild(c++);
        // An omitted optional argument leaves an empty child, which fits.
        fits = !child || convertsTo(child->getFlavor(), s->getParamFlavor(i));
      }
    } else {
      for (int64_t c = 0; c < n && fits; ++c) {
        const QacLaObject* child = node->getChild(c);
        fits = child && child->isKindOf(QacLaFlavor(s->elementFlavor));
      }
    }
    if (fits) return s;
  }
  if (quiet) return nullptr;
  for (int64_t c = 0; c < n; ++c) {
    const QacLaObject* child = node->getChild(c);
    if (child && child->getFlavor() == QacLaFlavor::Unknown) return nullptr;
  }
  QacLaModel* model = node->getModel();
  QacLaErrorReporter* reporter = model->getErrorReporter();
  if (!reporter) return nullptr;
  for (int64_t c = 0; c < n; ++c) {
    const QacLaObject* child = node->getChild(c);
    if (child && child->getFlavor() == QacLaFlavor::Constraint) {
      QacLaErrorConstraintInExpression(reporter, child);
      return nullptr;
    }
  }
  if (!firstCandidate) return nullptr;
  if (firstCandidate->elementFlavor != 0) {
    reporter->errorInvalidExistingArray(node);
    return nullptr;
  }
  QacLaLocation at = model->getLocation(node->getId());
  long heading = firstCandidate->isFunction() ? 52 : 53;
  QacLaErrorReporterBase::MessageGroup group(*reporter, heading);
  if (firstCandidate->isFunction()) {
    reporter->errorInvalidFunctionParams(at, firstCandidate->name);
  } else {
    reporter->errorInvalidOperatorParams(at, firstCandidate->name);
  }
  for (int64_t k = 0; k < count; ++k) {
    const QacLaSignature* s = slice[k];
    if (s->hasFlag(QacLaSignature::MatchVariant) && s->variant != node->getSubtype()) continue;
    reporter->errorOverloadedCandidate(at, s->prototype);
  }
  return nullptr;
}

// Node classes of the engine model. Most classes differ only in their type
// code, in which children identify them for sharing and in a few own fields:
// they are instances of one template.
#pragma once

#include <cstring>
#include <new>

#include "engine/model/model.h"
#include "engine/model/node.h"

// Which children enter a node's sharing key and identity test.
enum class QacLaKey : unsigned char {
  NoChild,        // offset basis; identity by fields alone
  OwnId,          // hash of the node's own id; never identical
  Always,         // offset basis; always identical
  First,          // first child
  FirstTwo,       // first two children in order
  FirstTwoComm,   // first two children, either order
  All,            // all children in order
  Clause,         // the only child, or the first two
};

// Copying and sizing shared by every concrete node class D.
template <class D, class B = QacLaObject>
class QacLaNodeBase : public B {
 public:
  using B::B;
  std::size_t getMemorySize() const override { return sizeof(D); }
  QacLaObject* copyInto(void* block) const override { return new (block) D(static_cast<const D&>(*this)); }
};

uint64_t QacLaHashFields(uint64_t h, const long* f, int n);
uint64_t QacLaHashFields(uint64_t h, const double* f, int n);

// A node of type T whose sharing identity is given by HashK/EqK over its
// children and by its first NHash (hash) / NEq (identity) own fields.
template <class D, QacLaType T, QacLaKey HashK, QacLaKey EqK, class F = long, int NF = 0, int NHash = NF,
          int NEq = NF>
class QacLaNodeT : public QacLaNodeBase<D> {
 public:
  static constexpr QacLaType Type = T;
  QacLaNodeT(QacLaModel* m, long n, QacLaObject** children, unsigned subtype = 0)
      : QacLaNodeBase<D>(m, T, subtype, n, children, nullptr) {}
  F getField(int i) const { return _fields[i]; }
  void setField(int i, F v) { _fields[i] = v; }
  int getNbNumbers() const override { return NF; }
  double getNumber(int i) const override { return i >= 0 && i < NF ? double(_fields[i]) : 0.0; }

  uint64_t hashArgs() const override {
    uint64_t h = hashKey(HashK);
    if constexpr (NHash > 0) h = QacLaHashFields(h, _fields, NHash);
    return h;
  }
  bool hasIdenticalArgs(const QacLaObject* o) const override {
    if (!sameKey(EqK, o)) return false;
    if constexpr (NEq > 0) {
      const QacLaNodeT* other = static_cast<const QacLaNodeT*>(o);
      for (int i = 0; i < NEq; ++i)
        if (!(_fields[i] == other->_fields[i])) return false;
    }
    return true;
  }

 protected:
  uint64_t hashKey(QacLaKey k) const {
    switch (k) {
      case QacLaKey::OwnId: return QacLaFnv(QacLaFnvBasis, uint64_t(this->getId()));
      case QacLaKey::First: return this->hash1Child();
      case QacLaKey::FirstTwo: return this->hash2Children();
      case QacLaKey::FirstTwoComm: return this->hash2ChildrenCommutative();
      case QacLaKey::All: return this->hashChildren();
      case QacLaKey::Clause: return this->getNbChildren() == 1 ? this->hash1Child() : this->hash2Children();
      default: return QacLaFnvBasis;
    }
  }
  bool sameKey(QacLaKey k, const QacLaObject* o) const {
    switch (k) {
      case QacLaKey::OwnId: return false;
      case QacLaKey::First: return this->has1IdenticalChild(o);
      case QacLaKey::FirstTwo: return this->has2IdenticalChildren(o);
      case QacLaKey::FirstTwoComm: return this->has2IdenticalChildrenCommutative(o);
      case QacLaKey::All: return this->hasIdenticalChildren(o);
      case QacLaKey::Clause:
        return this->getNbChildren() == 1 ? this->has1IdenticalChild(o) : this->has2IdenticalChildren(o);
      default: return true;
    }
  }
  [[no_unique_address]] F _fields[NF > 0 ? NF : 1];
};

#define QAC_LA_NODE(Name, HashK, EqK, ...)                                                             \
  class QacLa##Name final                                                                              \
      : public QacLaNodeT<QacLa##Name, QacLaType::Name, QacLaKey::HashK, QacLaKey::EqK, ##__VA_ARGS__> { \
   public:                                                                                             \
    using QacLaNodeT::QacLaNodeT;                                                                      \
  };

// Constants, true and false.
class QacLaConstant final : public QacLaNodeBase<QacLaConstant> {
 public:
  QacLaConstant(QacLaModel* m, double value, unsigned subtype)
      : QacLaNodeBase(m, QacLaType::Constant, subtype, nullptr), _value(value) {}
  double getValue() const { return _value; }
  bool isInteger() const { return getSubtype() == 1; }
  uint64_t hashArgs() const override { return QacLaFnvDouble(QacLaFnvBasis, _value); }
  bool hasIdenticalArgs(const QacLaObject* o) const override {
    return _value == static_cast<const QacLaConstant*>(o)->_value;
  }

 private:
  double _value;
};
class QacLaTrue final : public QacLaNodeBase<QacLaTrue> {
 public:
  explicit QacLaTrue(QacLaModel* m) : QacLaNodeBase(m, QacLaType::True, nullptr) {}
  uint64_t hashArgs() const override { return 0xad2aca7747985764ULL; }
  bool hasIdenticalArgs(const QacLaObject*) const override { return true; }
};
class QacLaFalse final : public QacLaNodeBase<QacLaFalse> {
 public:
  explicit QacLaFalse(QacLaModel* m) : QacLaNodeBase(m, QacLaType::False, nullptr) {}
  uint64_t hashArgs() const override { return 0x4d25767f9dce13f5ULL; }
  bool hasIdenticalArgs(const QacLaObject*) const override { return true; }
};

// One operand.
QAC_LA_NODE(UnaryMinus, First, First)
QAC_LA_NODE(Abs, First, First)
QAC_LA_NODE(Square, First, First)
QAC_LA_NODE(Not, First, First)
QAC_LA_NODE(Log, First, First)
QAC_LA_NODE(Exponent, First, First)
QAC_LA_NODE(Sgn, First, First)
QAC_LA_NODE(Ceil, First, First)
QAC_LA_NODE(Floor, First, First)
QAC_LA_NODE(Trunc, First, First)
QAC_LA_NODE(Fract, First, First)
QAC_LA_NODE(Round, First, First)
QAC_LA_NODE(DistToInt, First, First)
QAC_LA_NODE(FloatToInt, First, First)
// Two operands.
QAC_LA_NODE(Plus, FirstTwoComm, FirstTwoComm)
QAC_LA_NODE(Minus, FirstTwo, FirstTwo)
QAC_LA_NODE(Times, FirstTwoComm, FirstTwoComm)
QAC_LA_NODE(IntDiv, FirstTwo, FirstTwo)
QAC_LA_NODE(FloatDiv, FirstTwo, FirstTwo)
QAC_LA_NODE(Mod, FirstTwo, FirstTwo)
QAC_LA_NODE(Power, FirstTwo, FirstTwo)
QAC_LA_NODE(BinaryMin, FirstTwoComm, FirstTwoComm)
QAC_LA_NODE(BinaryMax, FirstTwoComm, FirstTwoComm)
QAC_LA_NODE(Equal, FirstTwoComm, FirstTwoComm)
QAC_LA_NODE(Diff, FirstTwoComm, FirstTwoComm)
QAC_LA_NODE(Less, FirstTwo, FirstTwo)
QAC_LA_NODE(Greater, FirstTwo, FirstTwo)
QAC_LA_NODE(LessOrEqual, FirstTwo, FirstTwo)
QAC_LA_NODE(GreaterOrEqual, FirstTwo, FirstTwo)
QAC_LA_NODE(And, FirstTwoComm, FirstTwoComm)
QAC_LA_NODE(Or, FirstTwoComm, FirstTwoComm)
QAC_LA_NODE(IfThen, FirstTwo, FirstTwo)
// Over an array node.
QAC_LA_NODE(Sum, First, First)
QAC_LA_NODE(Min, First, First)
QAC_LA_NODE(Max, First, First)
QAC_LA_NODE(ArrayAnd, First, First)
QAC_LA_NODE(ArrayOr, First, First)
QAC_LA_NODE(AllEqual, First, First)
QAC_LA_NODE(Conditional, All, All)

// Range tests: lower and upper bound.
template <class D, QacLaType T>
class QacLaRangeBase : public QacLaNodeT<D, T, QacLaKey::First, QacLaKey::All, double, 2> {
 public:
  using QacLaNodeT<D, T, QacLaKey::First, QacLaKey::All, double, 2>::QacLaNodeT;
  double getLB() const { return this->getField(0); }
  double getUB() const { return this->getField(1); }
};
class QacLaRange final : public QacLaRangeBase<QacLaRange, QacLaType::Range> {
 public:
  using QacLaRangeBase::QacLaRangeBase;
};
class QacLaNotRange final : public QacLaRangeBase<QacLaNotRange, QacLaType::NotRange> {
 public:
  using QacLaRangeBase::QacLaRangeBase;
};

// Marks an expression; the marked node is a plain reference, not a child.
class QacLaEqMarker final : public QacLaNodeBase<QacLaEqMarker> {
 public:
  QacLaEqMarker(QacLaModel* m, long n, QacLaObject** children, QacLaObject* marked)
      : QacLaNodeBase(m, QacLaType::EqMarker, 0, n, children, nullptr), _marked(marked) {}
  QacLaObject* getMarked() const { return _marked; }
  uint64_t hashArgs() const override {
    return QacLaFnv(QacLaFnv(QacLaFnvBasis, uint64_t(_marked->getId())), uint64_t(getChild(0)->getId()));
  }
  bool hasIdenticalArgs(const QacLaObject* o) const override {
    return _marked == static_cast<const QacLaEqMarker*>(o)->_marked && has1IdenticalChild(o);
  }
  void copyOwnedData(QacLaModel* target) override;

 private:
  QacLaObject* _marked;
};

// Value arrays: a count and a block of values from the model.
template <class D, QacLaType T, class V>
class QacLaValueArray : public QacLaNodeBase<D> {
 public:
  QacLaValueArray(QacLaModel* m, long n, const V* values) : QacLaNodeBase<D>(m, T, 0, nullptr), _n(n), _values(nullptr) {
    if (n >= 1) {
      _values = static_cast<V*>(m->allocBlock(sizeof(V) * std::size_t(n)));
      std::memcpy(_values, values, sizeof(V) * std::size_t(n));
    }
  }
  ~QacLaValueArray() override {
    if (_values) this->getModel()->freeBlock(_values, sizeof(V) * std::size_t(_n));
  }
  long getSize() const { return _n; }
  V getValue(long i) const { return _values[i]; }
  const V* getValues() const { return _values; }
  V* getValues() { return _values; }
  uint64_t hashArgs() const override {
    uint64_t h = QacLaFnvBasis;
    for (long i = 0; i < _n; ++i) {
      uint64_t w;
      std::memcpy(&w, &_values[i], 8);
      h = QacLaFnv(h, w);
    }
    return h;
  }
  bool hasIdenticalArgs(const QacLaObject* o) const override {
    const D* other = static_cast<const D*>(o);
    if (other->_n != _n) return false;
    for (long i = 0; i < _n; ++i)
      if (!(_values[i] == other->_values[i])) return false;
    return true;
  }
  void copyOwnedData(QacLaModel* target) override {
    if (!_values) return;
    V* fresh = static_cast<V*>(target->allocBlock(sizeof(V) * std::size_t(_n)));
    std::memcpy(fresh, _values, sizeof(V) * std::size_t(_n));
    _values = fresh;
  }

 protected:
  long _n;
  V* _values;
};
class QacLaIntArray final : public QacLaValueArray<QacLaIntArray, QacLaType::IntArray, long> {
 public:
  using QacLaValueArray::QacLaValueArray;
};
class QacLaFloatArray final : public QacLaValueArray<QacLaFloatArray, QacLaType::FloatArray, double> {
 public:
  using QacLaValueArray::QacLaValueArray;
};

// Array of nodes: its elements are its children.
class QacLaObjectArray : public QacLaNodeT<QacLaObjectArray, QacLaType::ObjectArray, QacLaKey::All, QacLaKey::All> {
 public:
  using QacLaNodeT::QacLaNodeT;
  long getSize() const { return getNbChildren(); }
  QacLaObject* getElement(long i) const { return getChild(i); }
};

QAC_LA_NODE(TupleSet, All, All)
class QacLaBlackbox final : public QacLaNodeT<QacLaBlackbox, QacLaType::Blackbox, QacLaKey::OwnId, QacLaKey::OwnId> {
 public:
  using QacLaNodeT::QacLaNodeT;
  void* getFunction() const { return _function; }
  void setFunction(void* f) { _function = f; }

 private:
  void* _function = nullptr;
};
QAC_LA_NODE(BlackboxExpr, All, All, long, 1)
QAC_LA_NODE(UserObject, OwnId, OwnId)
QAC_LA_NODE(ScalProd, All, All)
QAC_LA_NODE(GeneralScalProd, All, All)
QAC_LA_NODE(Count, All, All, long, 1)
QAC_LA_NODE(IntElement, FirstTwo, FirstTwo)
QAC_LA_NODE(FloatElement, FirstTwo, FirstTwo)
QAC_LA_NODE(ObjectElement, FirstTwo, FirstTwo)
QAC_LA_NODE(ShiftedIntElement, FirstTwo, FirstTwo, long, 1)
QAC_LA_NODE(StandardDeviation, First, All, double, 2)
QAC_LA_NODE(SlopePiecewiseLinear, All, All, double, 2)
QAC_LA_NODE(CoordinatePiecewiseLinear, All, All, double, 2)
QAC_LA_NODE(AllowedAssignments, FirstTwo, FirstTwo)
QAC_LA_NODE(ForbiddenAssignments, FirstTwo, FirstTwo)
QAC_LA_NODE(IntMember, FirstTwo, FirstTwo)
QAC_LA_NODE(NotMember, FirstTwo, FirstTwo)
QAC_LA_NODE(Inverse, FirstTwo, FirstTwo)
QAC_LA_NODE(IndexOf, All, All, long, 2, 1, 2)
QAC_LA_NODE(AllDiff, First, First)
QAC_LA_NODE(CountDifferent, First, First)
QAC_LA_NODE(SubCircuit, First, First)
QAC_LA_NODE(Strong, First, First)
QAC_LA_NODE(Distribute, All, All)
QAC_LA_NODE(Distance, FirstTwoComm, FirstTwoComm)
QAC_LA_NODE(AsymDistance, FirstTwo, FirstTwo)
QAC_LA_NODE(EqAsymDistance, All, All)
QAC_LA_NODE(MinDistance, FirstTwo, FirstTwo, long, 1)
QAC_LA_NODE(MaxDistance, FirstTwo, FirstTwo, long, 1)
QAC_LA_NODE(AllMinDistance, First, First, long, 1)
QAC_LA_NODE(Pack, All, All)
QAC_LA_NODE(BinarySPEqual, FirstTwo, FirstTwo, long, 1)
QAC_LA_NODE(Sequence, All, All, long, 3)
QAC_LA_NODE(Spread, All, All)
QAC_LA_NODE(Abstraction, All, All, long, 1)
QAC_LA_NODE(BoolAbstraction, All, All)
QAC_LA_NODE(Lexicographic, FirstTwo, FirstTwo)
QAC_LA_NODE(StrictLexicographic, FirstTwo, FirstTwo)
QAC_LA_NODE(TableElement, All, All)
QAC_LA_NODE(EqualOrEscape, FirstTwo, FirstTwo, long, 1)
QAC_LA_NODE(Affine, First, First, long, 2)
QAC_LA_NODE(Clause, Clause, Clause)
QAC_LA_NODE(Linear01Leq, FirstTwo, FirstTwo, double, 1)
QAC_LA_NODE(MixedLinear01Leq, All, All, double, 2)
QAC_LA_NODE(TwoVarLeq, FirstTwo, FirstTwo, long, 3)

// Expression that stands for at most one other expression, set later.
class QacLaMutableExpr final : public QacLaNodeBase<QacLaMutableExpr> {
 public:
  QacLaMutableExpr(QacLaModel* m, unsigned subtype) : QacLaNodeBase(m, QacLaType::MutableExpr, subtype, nullptr) {}
  uint64_t hashArgs() const override {
    if (getNbChildren() == 0) return getSubtype();
    return (uint64_t(getSubtype()) ^ QacLaFnv(QacLaFnvBasis, uint64_t(getChild(0)->getId()))) * QacLaFnvPrime;
  }
  bool hasIdenticalArgs(const QacLaObject* o) const override {
    return o->getNbChildren() == getNbChildren() && (getNbChildren() == 0 || has1IdenticalChild(o));
  }
  void set(QacLaObject* expr);
};

#undef QAC_LA_NODE

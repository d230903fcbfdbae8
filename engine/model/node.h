// Nodes of the engine model: type codes, flavors and the node base class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>

class QacLaModel;
class QacLaSignature;

// Type code of a node: one code per node class.
enum class QacLaType : unsigned char {
  None = 0,
  Abs = 1,
  Abstraction = 2,
  Affine = 3,
  AllDiff = 4,
  AllEqual = 5,
  AllMinDistance = 6,
  AllowedAssignments = 7,
  Alternative = 8,
  AlternativeExpr = 9,
  And = 10,
  ArrayAnd = 11,
  ArrayOr = 12,
  AsymDistance = 13,
  BinaryMax = 14,
  BinaryMin = 15,
  BinarySPEqual = 16,
  Blackbox = 17,
  BlackboxExpr = 18,
  BoolAbstraction = 19,
  Ceil = 20,
  Choice = 21,
  Clause = 22,
  Conditional = 23,
  ConstCumulAtom = 24,
  Constant = 25,
  CoordinatePiecewiseLinear = 26,
  Count = 27,
  CountDifferent = 28,
  CumulAlwaysIn = 29,
  CumulFunction = 30,
  CumulHeight = 31,
  CumulMinMax = 32,
  CumulRange = 33,
  CustomConstraint = 34,
  CustomValueChooser = 35,
  CustomValueEval = 36,
  CustomVarChooser = 37,
  CustomVarEval = 38,
  Diff = 39,
  DistToInt = 40,
  Distance = 41,
  Distribute = 42,
  EqAsymDistance = 43,
  EqMarker = 44,
  Equal = 45,
  EqualOrEscape = 46,
  ExoticObject = 47,
  ExplicitValueEval = 48,
  ExplicitVarEval = 49,
  Exponent = 50,
  False = 51,
  FloatArray = 52,
  FloatDiv = 53,
  FloatElement = 54,
  FloatToInt = 55,
  FloatVar = 56,
  Floor = 57,
  ForbidTimes = 58,
  ForbiddenAssignments = 59,
  Fract = 60,
  GeneralScalProd = 61,
  Greater = 62,
  GreaterOrEqual = 63,
  IfThen = 64,
  IndexOf = 65,
  Inferred = 66,
  IntArray = 67,
  IntDiv = 68,
  IntElement = 69,
  IntMember = 70,
  IntValueEval = 71,
  IntVar = 72,
  IntVarEval = 73,
  IntervalArray = 74,
  IntervalEval = 75,
  IntervalExpr = 76,
  IntervalMapConstraint = 77,
  IntervalModuloExpr = 78,
  IntervalPresence = 79,
  IntervalVar = 80,
  IntervalVarArray = 81,
  Inverse = 82,
  ItvImplication = 83,
  Less = 84,
  LessOrEqual = 85,
  Lexicographic = 86,
  Linear01Leq = 87,
  Log = 88,
  Max = 89,
  MaxDistance = 90,
  Min = 91,
  MinDistance = 92,
  Minus = 93,
  MixedLinear01Leq = 94,
  Mod = 95,
  MutableExpr = 96,
  Neighborhood = 97,
  NoOverlap = 98,
  Not = 99,
  NotMember = 100,
  NotRange = 101,
  ObjectArray = 102,
  ObjectElement = 103,
  Objective = 104,
  Or = 105,
  OverlapLength = 106,
  Pack = 107,
  PiecewiseLinear = 108,
  Plus = 109,
  Power = 110,
  Precedence = 111,
  Range = 112,
  Round = 113,
  SameCumulAtom = 114,
  SameItvDomain = 115,
  SameSequence = 116,
  ScalProd = 117,
  SearchPhase = 118,
  SegmentedFunction = 119,
  SelectLargest = 120,
  SelectRandomValue = 121,
  SelectRandomVar = 122,
  SelectSmallest = 123,
  Sequence = 124,
  SequenceExpr = 125,
  SequenceFirstLast = 126,
  SequencePrec = 127,
  SequenceVar = 128,
  SequenceVarArray = 129,
  Sgn = 130,
  ShiftedIntElement = 131,
  SlopePiecewiseLinear = 132,
  Span = 133,
  Spread = 134,
  Square = 135,
  StandardDeviation = 136,
  StateCondition = 137,
  StateFunction = 138,
  StepFunction = 139,
  StrictLexicographic = 140,
  Strong = 141,
  SubCircuit = 142,
  Sum = 143,
  Synchronize = 144,
  TableElement = 145,
  Times = 146,
  TransitionMatrix = 147,
  True = 148,
  Trunc = 149,
  TupleSet = 150,
  TwoVarLeq = 151,
  UnaryMinus = 152,
  ValueIndex = 153,
  VarCumulAtom = 154,
  VarIndex = 155,
  VarLocalImpact = 156,
  UserObject = 157
};
constexpr int QacLaNbTypes = 158;

// Kind of value a node stands for.
enum class QacLaFlavor : unsigned char {
  Unknown = 0,
  Int = 1,
  Float = 2,
  IntExpr = 3,
  BoolExpr = 4,
  FloatVar = 5,
  FloatExpr = 6,
  IntVar = 7,
  CumulAtom = 8,
  CumulFunction = 9,
  CumulExpr = 10,
  IntExprArray = 11,
  FloatExprArray = 12,
  BoolExprArray = 13,
  Constraint = 14,
  IntervalVar = 15,
  SequenceVar = 16,
  StateFunction = 17,
  IntervalVarArray = 18,
  SequenceVarArray = 19,
  IntVarArray = 20,
  SegmentedFunction = 21,
  StepFunction = 22,
  TransitionMatrix = 23,
  IntervalArray = 24,
  Blackbox = 25,
  IntArray = 26,
  FloatArray = 27,
  CumulExprArray = 28,
  Objective = 29,
  TupleSet = 30,
  IntValueEval = 31,
  IntValueSelector = 32,
  IntValueSelectorArray = 33,
  IntValueChooser = 34,
  IntVarEval = 35,
  IntVarSelector = 36,
  IntVarSelectorArray = 37,
  IntVarChooser = 38,
  SearchPhase = 39,
  Annotation = 40
};
constexpr int QacLaNbFlavors = 41;

const char* QacLaGetTypeName(QacLaType type);
const char* QacLaGetFlavorName(QacLaFlavor flavor);
// Whether a node of flavor `given` may stand where `wanted` is expected.
bool QacLaIsKindOf(QacLaFlavor given, QacLaFlavor wanted);
inline bool QacLaIsIntegerLike(QacLaFlavor f) {
  return f == QacLaFlavor::Int || f == QacLaFlavor::IntExpr || f == QacLaFlavor::BoolExpr;
}
inline bool QacLaIsCumulLike(QacLaFlavor f) {
  return f == QacLaFlavor::CumulAtom || f == QacLaFlavor::CumulFunction || f == QacLaFlavor::CumulExpr;
}

// 64-bit FNV-1a over the little-endian bytes of 64-bit words.
constexpr uint64_t QacLaFnvBasis = 0xcbf29ce484222325ULL;
constexpr uint64_t QacLaFnvPrime = 0x100000001b3ULL;
inline uint64_t QacLaFnv(uint64_t h, uint64_t word) {
  for (int i = 0; i < 8; ++i) {
    h ^= (word >> (8 * i)) & 0xffu;
    h *= QacLaFnvPrime;
  }
  return h;
}
uint64_t QacLaFnvDouble(uint64_t h, double value);

class QacLaObject {
 public:
  // Node flags (bits 24-30 of the flags word).
  static constexpr uint64_t Added = 0x1000000;
  static constexpr uint64_t Persistent = 0x2000000;
  static constexpr uint64_t Marked = 0x4000000;
  static constexpr uint64_t FromFile = 0x8000000;
  static constexpr uint64_t UserModel = 0x10000000;
  static constexpr uint64_t KeptByPresolve = 0x20000000;
  static constexpr uint64_t FlavorQueued = 0x40000000;
  // A node with any of these is never released.
  static constexpr uint64_t KeepMask = 0x33000000;

  QacLaModel* getModel() const { return _model; }
  long getId() const { return _id; }
  long getNbChildren() const { return _nbChildren; }
  QacLaObject* getChild(long i) const { return _children[i]; }
  QacLaObject** getChildren() const { return _children; }
  long getNbParents() const { return _nbParents; }
  long getParentCapacity() const { return _parentCapacity; }
  QacLaObject* getParent(long i) const { return _parents[i]; }
  QacLaObject** getParents() const { return _parents; }

  uint64_t getFlags() const { return _flags; }
  QacLaType getType() const { return QacLaType(_flags & 0xff); }
  unsigned getSubtype() const { return unsigned((_flags >> 8) & 0xff); }
  QacLaFlavor getFlavor() const { return QacLaFlavor((_flags >> 16) & 0xff); }
  bool hasFlag(uint64_t f) const { return (_flags & f) != 0; }
  void setFlag(uint64_t f) { _flags |= f; }
  void clearFlag(uint64_t f) { _flags &= ~f; }
  bool isAdded() const { return hasFlag(Added); }
  bool isPersistent() const { return hasFlag(Persistent); }
  bool isKept() const { return hasFlag(KeepMask); }
  bool isType(QacLaType t) const { return getType() == t; }
  void setSubtype(unsigned s) { _flags = (_flags & ~uint64_t(0xff00)) | (uint64_t(s & 0xff) << 8); }
  // Writes the flavor without looking at the children.
  void setFlavor(QacLaFlavor f) { _flags = (_flags & ~uint64_t(0xff0000)) | (uint64_t(f) << 16); }

  void initFlavor(QacLaFlavor flavor);
  QacLaFlavor recalcFlavor() const;
  bool isKindOf(QacLaFlavor flavor) const { return QacLaIsKindOf(getFlavor(), flavor); }

  void addParent(QacLaObject* parent);
  void setParentPotential(long n);
  void saveMemory();
  bool checkParents() const;
  bool isChildOf(const QacLaObject* other) const;
  bool isParentOf(const QacLaObject* other) const;
  // Puts `child` into slot `index`, keeping parents and flavors consistent.
  void setChild(long index, QacLaObject* child);
  bool acceptsAsChildReplacement(long index, QacLaFlavor flavor) const;
  // True when `target` is this node or one of its ancestors.
  bool isUsedIn(QacLaObject* target) const;

  uint64_t hashChildren() const;
  uint64_t hash2Children() const;
  uint64_t hash2ChildrenCommutative() const;
  uint64_t hash1Child() const;
  bool hasIdenticalChildren(const QacLaObject* other) const;
  bool has2IdenticalChildren(const QacLaObject* other) const;
  bool has2IdenticalChildrenCommutative(const QacLaObject* other) const;
  bool has1IdenticalChild(const QacLaObject* other) const;

  const QacLaSignature* getSignature() const;
  const char* getFunctionName() const;
  void write(std::ostream& out) const;

  // What identifies the node for sharing, besides type, subtype and child count.
  virtual uint64_t hashArgs() const = 0;
  virtual bool hasIdenticalArgs(const QacLaObject* other) const = 0;
  // Size of the node's own block.
  virtual std::size_t getMemorySize() const = 0;
  virtual ~QacLaObject();
  // Copy-constructs the node into `block` (cloning); the copy still refers to
  // this node's children and owned data until the model fixes them.
  virtual QacLaObject* copyInto(void* block) const = 0;
  // Makes the owned data of a fresh copy belong to `target`.
  virtual void copyOwnedData(QacLaModel* target) {}
  // The numbers the node keeps beside its children, in the order of its
  // signature's number parameters.
  virtual int getNbNumbers() const { return 0; }
  virtual double getNumber(int) const { return 0; }

 protected:
  QacLaObject(QacLaModel* model, QacLaType type, const char* name) : QacLaObject(model, type, 0, 0, nullptr, name) {}
  QacLaObject(QacLaModel* model, QacLaType type, long count, QacLaObject** children, const char* name)
      : QacLaObject(model, type, 0, count, children, name) {}
  QacLaObject(QacLaModel* model, QacLaType type, unsigned subtype, const char* name)
      : QacLaObject(model, type, subtype, 0, nullptr, name) {}
  QacLaObject(QacLaModel* model, QacLaType type, unsigned subtype, long count, QacLaObject** children,
              const char* name);
  QacLaObject(const QacLaObject&) = default;
  void setChildren(long count, QacLaObject** children) {
    _nbChildren = count;
    _children = children;
  }
  QacLaObject& operator=(const QacLaObject&) = delete;

 private:
  friend class QacLaModel;
  friend class QacLaFastChildReplace;
  QacLaModel* _model;
  long _id;
  long _nbChildren;
  QacLaObject** _children;
  long _nbParents;
  long _parentCapacity;
  QacLaObject** _parents;
  uint64_t _flags;
};

// Smallest power of two not below n (1 for n <= 1).
inline long QacLaPow2AtLeast(long n) {
  long c = 1;
  while (c < n) c <<= 1;
  return c;
}

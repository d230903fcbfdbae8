#include "engine/model/node.h"

#include <cstring>
#include <utility>
#include <vector>

#include "engine/model/model.h"
#include "engine/model/reports.h"

namespace {
const char* const typeNames[QacLaNbTypes] = {
    "None",
    "Abs",
    "Abstraction",
    "Affine",
    "AllDiff",
    "AllEqual",
    "AllMinDistance",
    "AllowedAssignments",
    "Alternative",
    "AlternativeExpr",
    "And",
    "ArrayAnd",
    "ArrayOr",
    "AsymDistance",
    "BinaryMax",
    "BinaryMin",
    "BinarySPEqual",
    "Blackbox",
    "BlackboxExpr",
    "BoolAbstraction",
    "Ceil",
    "Choice",
    "Clause",
    "Conditional",
    "ConstCumulAtom",
    "Constant",
    "CoordinatePiecewiseLinear",
    "Count",
    "CountDifferent",
    "CumulAlwaysIn",
    "CumulFunction",
    "CumulHeight",
    "CumulMinMax",
    "CumulRange",
    "CustomConstraint",
    "CustomValueChooser",
    "CustomValueEval",
    "CustomVarChooser",
    "CustomVarEval",
    "Diff",
    "DistToInt",
    "Distance",
    "Distribute",
    "EqAsymDistance",
    "EqMarker",
    "Equal",
    "EqualOrEscape",
    "ExoticObject",
    "ExplicitValueEval",
    "ExplicitVarEval",
    "Exponent",
    "False",
    "FloatArray",
    "FloatDiv",
    "FloatElement",
    "FloatToInt",
    "FloatVar",
    "Floor",
    "ForbidTimes",
    "ForbiddenAssignments",
    "Fract",
    "GeneralScalProd",
    "Greater",
    "GreaterOrEqual",
    "IfThen",
    "IndexOf",
    "Inferred",
    "IntArray",
    "IntDiv",
    "IntElement",
    "IntMember",
    "IntValueEval",
    "IntVar",
    "IntVarEval",
    "IntervalArray",
    "IntervalEval",
    "IntervalExpr",
    "IntervalMapConstraint",
    "IntervalModuloExpr",
    "IntervalPresence",
    "IntervalVar",
    "IntervalVarArray",
    "Inverse",
    "ItvImplication",
    "Less",
    "LessOrEqual",
    "Lexicographic",
    "Linear01Leq",
    "Log",
    "Max",
    "MaxDistance",
    "Min",
    "MinDistance",
    "Minus",
    "MixedLinear01Leq",
    "Mod",
    "MutableExpr",
    "Neighborhood",
    "NoOverlap",
    "Not",
    "NotMember",
    "NotRange",
    "ObjectArray",
    "ObjectElement",
    "Objective",
    "Or",
    "OverlapLength",
    "Pack",
    "PiecewiseLinear",
    "Plus",
    "Power",
    "Precedence",
    "Range",
    "Round",
    "SameCumulAtom",
    "SameItvDomain",
    "SameSequence",
    "ScalProd",
    "SearchPhase",
    "SegmentedFunction",
    "SelectLargest",
    "SelectRandomValue",
    "SelectRandomVar",
    "SelectSmallest",
    "Sequence",
    "SequenceExpr",
    "SequenceFirstLast",
    "SequencePrec",
    "SequenceVar",
    "SequenceVarArray",
    "Sgn",
    "ShiftedIntElement",
    "SlopePiecewiseLinear",
    "Span",
    "Spread",
    "Square",
    "StandardDeviation",
    "StateCondition",
    "StateFunction",
    "StepFunction",
    "StrictLexicographic",
    "Strong",
    "SubCircuit",
    "Sum",
    "Synchronize",
    "TableElement",
    "Times",
    "TransitionMatrix",
    "True",
    "Trunc",
    "TupleSet",
    "TwoVarLeq",
    "UnaryMinus",
    "ValueIndex",
    "VarCumulAtom",
    "VarIndex",
    "VarLocalImpact",
    "UserObject",
};
const char* const flavorNames[QacLaNbFlavors] = {
    "unknown",
    "int",
    "float",
    "intExpr",
    "boolExpr",
    "floatVar",
    "floatExpr",
    "intVar",
    "cumulAtom",
    "cumulFunction",
    "cumulExpr",
    "intExprArray",
    "floatExprArray",
    "boolExprArray",
    "constraint",
    "intervalVar",
    "sequenceVar",
    "stateFunction",
    "intervalVarArray",
    "sequenceVarArray",
    "intVarArray",
    "segmentedFunction",
    "stepFunction",
    "transitionMatrix",
    "intervalArray",
    "blackbox",
    "intArray",
    "floatArray",
    "cumulExprArray",
    "objective",
    "tupleSet",
    "intValueEval",
    "intValueSelector",
    "intValueSelectorArray",
    "intValueChooser",
    "intVarEval",
    "intVarSelector",
    "intVarSelectorArray",
    "intVarChooser",
    "searchPhase",
    "annotation",
};
}  // namespace

const char* QacLaGetTypeName(QacLaType type) { return typeNames[int(type)]; }
const char* QacLaGetFlavorName(QacLaFlavor flavor) {
  return int(flavor) < QacLaNbFlavors ? flavorNames[int(flavor)] : "unknown";
}

bool QacLaIsKindOf(QacLaFlavor given, QacLaFlavor wanted) {
  using F = QacLaFlavor;
  if (given == wanted) return true;
  switch (given) {
    case F::Int: return wanted == F::Float || wanted == F::IntExpr || wanted == F::FloatExpr || wanted == F::IntVar;
    case F::Float:
    case F::FloatVar: return wanted == F::FloatExpr;
    case F::IntExpr: return wanted == F::FloatExpr || wanted == F::IntVar;
    case F::BoolExpr:
      return wanted == F::IntExpr || wanted == F::FloatExpr || wanted == F::IntVar || wanted == F::Constraint;
    case F::CumulAtom:
    case F::CumulFunction: return wanted == F::CumulExpr;
    case F::IntExprArray: return wanted == F::FloatExprArray;
    case F::BoolExprArray:
    case F::IntVarArray: return wanted == F::IntExprArray || wanted == F::FloatExprArray;
    case F::IntValueSelector:
    case F::IntValueSelectorArray: return wanted == F::IntValueChooser;
    case F::IntVarSelector:
    case F::IntVarSelectorArray: return wanted == F::IntVarChooser;
    default: return false;
  }
}

uint64_t QacLaFnvDouble(uint64_t h, double value) {
  uint64_t w;
  std::memcpy(&w, &value, 8);
  return QacLaFnv(h, w);
}

QacLaObject::QacLaObject(QacLaModel* model, QacLaType type, unsigned subtype, long count, QacLaObject** children,
                         const char* name)
    : _model(model),
      _id(0),
      _nbChildren(count),
      _children(children),
      _nbParents(0),
      _parentCapacity(0),
      _parents(nullptr),
      _flags(uint64_t(type) | (uint64_t(subtype & 0xff) << 8)) {
  _id = model->takeNextId();
  model->registerObject(this);
  model->setLocationToNewObject(this);
  if (name) {
    try {
      model->setName(this, name);
    } catch (...) {
      // A refused name must not leave a half-built node registered.
      model->discardNewNode(this, false);
      throw;
    }
  }
}

QacLaObject::~QacLaObject() {
  if (_children) _model->freeBlock(_children, sizeof(QacLaObject*) * std::size_t(_nbChildren));
  if (_parents) _model->freeBlock(_parents, sizeof(QacLaObject*) * std::size_t(_parentCapacity));
  _children = nullptr;
  _parents = nullptr;
}

void QacLaObject::initFlavor(QacLaFlavor flavor) {
  if (flavor == QacLaFlavor::Annotation) {
    for (long i = 0; i < _nbChildren; ++i)
      if (_children[i]->getFlavor() == QacLaFlavor::Unknown) {
        setFlavor(QacLaFlavor::Unknown);
        return;
      }
    setFlavor(flavor);
    return;
  }
  for (long i = 0; i < _nbChildren; ++i) {
    QacLaFlavor f = _children[i]->getFlavor();
    if (f == QacLaFlavor::Constraint) {
      QacLaReportNotInMetaconstraint(_model, _children[i]);
      setFlavor(QacLaFlavor::Unknown);
      return;
    }
    if (f == QacLaFlavor::Unknown) {
      setFlavor(QacLaFlavor::Unknown);
      return;
    }
  }
  setFlavor(flavor);
}

QacLaFlavor QacLaObject::recalcFlavor() const {
  using F = QacLaFlavor;
  F flavor = getFlavor();
  if (flavor == F::FloatExprArray || flavor == F::IntExprArray) {
    // The same rule as the array builders: an element that is neither Boolean
    // nor integer keeps an int-expression array and widens a float one.
    bool allBool = true, allInt = true;
    for (long i = 0; i < _nbChildren; ++i) {
      F f = _children[i]->getFlavor();
      allBool = allBool && f == F::BoolExpr;
      allInt = allInt && QacLaIsIntegerLike(f);
    }
    if (allBool) return F::BoolExprArray;
    return flavor == F::IntExprArray || allInt ? F::IntExprArray : F::FloatExprArray;
  }
  return QacLaSignatureFlavor(this);
}

void QacLaObject::addParent(QacLaObject* parent) {
  if (_nbParents == _parentCapacity) setParentPotential(QacLaPow2AtLeast(_nbParents + 1));
  _parents[_nbParents++] = parent;
}

void QacLaObject::setParentPotential(long n) {
  QacLaObject** fresh = n > 0 ? static_cast<QacLaObject**>(_model->allocBlock(sizeof(QacLaObject*) * std::size_t(n)))
                              : nullptr;
  if (_nbParents > 0) std::memcpy(fresh, _parents, sizeof(QacLaObject*) * std::size_t(_nbParents));
  if (_parents) _model->freeBlock(_parents, sizeof(QacLaObject*) * std::size_t(_parentCapacity));
  _parents = fresh;
  _parentCapacity = n;
}

void QacLaObject::saveMemory() {
  if (_parentCapacity != _nbParents) setParentPotential(_nbParents);
}

bool QacLaObject::checkParents() const {
  std::vector<const QacLaObject*> stack{this};
  std::vector<bool> seen;
  while (!stack.empty()) {
    const QacLaObject* n = stack.back();
    stack.pop_back();
    if (n->_id < long(seen.size()) && seen[n->_id]) continue;
    if (n->_id >= long(seen.size())) seen.resize(std::size_t(n->_id + 1), false);
    seen[n->_id] = true;
    for (long i = 0; i < n->_nbParents; ++i)
      if (n->_parents[i]->_model != _model) return false;
    for (long i = 0; i < n->_nbChildren; ++i) stack.push_back(n->_children[i]);
  }
  return true;
}

bool QacLaObject::isChildOf(const QacLaObject* other) const {
  for (long i = 0; i < _nbParents; ++i)
    if (_parents[i] == other) return true;
  return false;
}

bool QacLaObject::isParentOf(const QacLaObject* other) const {
  for (long i = 0; i < _nbChildren; ++i)
    if (_children[i] == other) return true;
  return false;
}

uint64_t QacLaObject::hashChildren() const {
  uint64_t h = QacLaFnvBasis;
  for (long i = 0; i < _nbChildren; ++i) h = QacLaFnv(h, uint64_t(_children[i]->_id));
  return h;
}
uint64_t QacLaObject::hash2Children() const {
  return QacLaFnv(QacLaFnv(QacLaFnvBasis, uint64_t(_children[0]->_id)), uint64_t(_children[1]->_id));
}
uint64_t QacLaObject::hash2ChildrenCommutative() const {
  long a = _children[0]->_id, b = _children[1]->_id;
  if (b < a) std::swap(a, b);
  return QacLaFnv(QacLaFnv(QacLaFnvBasis, uint64_t(a)), uint64_t(b));
}
uint64_t QacLaObject::hash1Child() const { return QacLaFnv(QacLaFnvBasis, uint64_t(_children[0]->_id)); }

bool QacLaObject::hasIdenticalChildren(const QacLaObject* other) const {
  for (long i = 0; i < _nbChildren; ++i)
    if (_children[i] != other->_children[i]) return false;
  return true;
}
bool QacLaObject::has2IdenticalChildren(const QacLaObject* other) const {
  return _children[0] == other->_children[0] && _children[1] == other->_children[1];
}
bool QacLaObject::has2IdenticalChildrenCommutative(const QacLaObject* other) const {
  return (_children[0] == other->_children[0] && _children[1] == other->_children[1]) ||
         (_children[0] == other->_children[1] && _children[1] == other->_children[0]);
}
bool QacLaObject::has1IdenticalChild(const QacLaObject* other) const { return _children[0] == other->_children[0]; }

uint64_t QacLaHashFields(uint64_t h, const long* f, int n) {
  for (int i = 0; i < n; ++i) h = QacLaFnv(h, uint64_t(f[i]));
  return h;
}
uint64_t QacLaHashFields(uint64_t h, const double* f, int n) {
  for (int i = 0; i < n; ++i) h = QacLaFnvDouble(h, f[i]);
  return h;
}

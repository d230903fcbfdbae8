// Builders of arithmetic, logical and comparison expressions.
#include <cfenv>

#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "engine/model/reports.h"

QacLaFlavor QacLaBuilderFlavor(const QacLaObject* node) {
  using F = QacLaFlavor;
  using T = QacLaType;
  auto child = [node](long i) { return node->getChild(i)->getFlavor(); };
  auto intLike = [&](long i) { return QacLaIsIntegerLike(child(i)); };
  switch (node->getType()) {
    case T::UnaryMinus:
      return intLike(0) ? F::IntExpr : QacLaIsCumulLike(child(0)) ? F::CumulExpr : F::FloatExpr;
    case T::Abs:
    case T::Square: return intLike(0) ? F::IntExpr : F::FloatExpr;
    case T::Sgn:
    case T::Ceil:
    case T::Floor:
    case T::Trunc:
    case T::Round:
    case T::FloatToInt:
    case T::IntDiv:
    case T::Mod:
    case T::Count:
    case T::IntElement:
    case T::ObjectElement:
    case T::ShiftedIntElement:
    case T::IndexOf:
    case T::CountDifferent:
    case T::Distance:
    case T::AsymDistance:
    case T::Affine: return F::IntExpr;
    case T::Log:
    case T::Exponent:
    case T::Fract:
    case T::DistToInt:
    case T::FloatDiv:
    case T::Power:
    case T::BlackboxExpr:
    case T::FloatElement:
    case T::StandardDeviation:
    case T::SlopePiecewiseLinear:
    case T::CoordinatePiecewiseLinear: return F::FloatExpr;
    case T::Not:
    case T::Less:
    case T::Greater:
    case T::Equal:
    case T::Diff:
    case T::And:
    case T::Or:
    case T::IfThen:
    case T::ArrayAnd:
    case T::ArrayOr:
    case T::Range:
    case T::NotRange:
    case T::True:
    case T::False:
    case T::AllowedAssignments:
    case T::ForbiddenAssignments:
    case T::IntMember:
    case T::NotMember:
    case T::AllDiff:
    case T::MinDistance:
    case T::MaxDistance:
    case T::AllMinDistance:
    case T::Lexicographic:
    case T::StrictLexicographic: return F::BoolExpr;
    case T::Plus:
    case T::Minus:
      if (QacLaIsCumulLike(child(0))) return F::CumulExpr;
      return intLike(0) && intLike(1) ? F::IntExpr : F::FloatExpr;
    case T::Times:
    case T::BinaryMin:
    case T::BinaryMax: return intLike(0) && intLike(1) ? F::IntExpr : F::FloatExpr;
    case T::LessOrEqual:
    case T::GreaterOrEqual:
      return QacLaIsCumulLike(child(0)) || QacLaIsCumulLike(child(1)) ? F::Constraint : F::BoolExpr;
    case T::Sum:
      return child(0) == F::CumulExprArray ? F::CumulExpr : child(0) == F::FloatExprArray ? F::FloatExpr : F::IntExpr;
    case T::Min:
    case T::Max: return child(0) == F::FloatExprArray ? F::FloatExpr : F::IntExpr;
    case T::Conditional: return child(1) == F::FloatExpr || child(2) == F::FloatExpr ? F::FloatExpr : F::IntExpr;
    case T::AllEqual:
    case T::Inverse:
    case T::SubCircuit:
    case T::Strong:
    case T::Distribute:
    case T::EqAsymDistance:
    case T::Pack:
    case T::BinarySPEqual:
    case T::Sequence:
    case T::Spread:
    case T::Abstraction:
    case T::BoolAbstraction:
    case T::TableElement:
    case T::EqualOrEscape:
    case T::Clause:
    case T::Linear01Leq:
    case T::MixedLinear01Leq:
    case T::TwoVarLeq: return F::Constraint;
    case T::ScalProd:
      if (node->getChild(0)->getType() == T::FloatArray) return F::FloatExpr;
      return child(1) == F::FloatExprArray ? F::FloatExpr : F::IntExpr;
    case T::GeneralScalProd: return child(0) == F::FloatExprArray || child(1) == F::FloatExprArray ? F::FloatExpr : F::IntExpr;
    case T::TupleSet: return F::TupleSet;
    case T::Objective: return F::Objective;
    case T::EqMarker: return F::Annotation;
    case T::MutableExpr: return node->getNbChildren() ? child(0) : node->getFlavor();
    default: return node->getFlavor();
  }
}

QacLaObject* QacLaModel::buildUnary(QacLaType type, QacLaObject* x, QacLaFlavor, const char* name) {
  QacLaObject** ch = createObjectBlock(1, x);
  QacLaObject* node;
  switch (type) {
#define UNARY(N) \
  case QacLaType::N: node = newNode<QacLa##N>(1L, ch); break;
    UNARY(UnaryMinus) UNARY(Abs) UNARY(Square) UNARY(Not) UNARY(Log) UNARY(Exponent) UNARY(Sgn) UNARY(Ceil)
    UNARY(Floor) UNARY(Trunc) UNARY(Fract) UNARY(Round) UNARY(DistToInt) UNARY(FloatToInt) UNARY(Sum) UNARY(Min)
    UNARY(Max) UNARY(ArrayAnd) UNARY(ArrayOr) UNARY(AllEqual) UNARY(AllDiff) UNARY(CountDifferent)
    UNARY(SubCircuit) UNARY(Strong)
#undef UNARY
    default: node = nullptr; break;
  }
  return finishNode(node, name, QacLaBuilderFlavor(node));
}

QacLaObject* QacLaModel::buildBinary(QacLaType type, QacLaObject* a, QacLaObject* b, QacLaFlavor, const char* name,
                                     bool ordered) {
  if (ordered && b->getId() < a->getId()) std::swap(a, b);
  QacLaObject** ch = createObjectBlock(2, a, b);
  QacLaObject* node;
  switch (type) {
#define BINARY(N) \
  case QacLaType::N: node = newNode<QacLa##N>(2L, ch); break;
    BINARY(Plus) BINARY(Minus) BINARY(Times) BINARY(IntDiv) BINARY(FloatDiv) BINARY(Mod) BINARY(Power)
    BINARY(BinaryMin) BINARY(BinaryMax) BINARY(Equal) BINARY(Diff) BINARY(Less) BINARY(Greater)
    BINARY(LessOrEqual) BINARY(GreaterOrEqual) BINARY(And) BINARY(Or) BINARY(IfThen) BINARY(IntElement)
    BINARY(FloatElement) BINARY(ObjectElement) BINARY(AllowedAssignments) BINARY(ForbiddenAssignments)
    BINARY(IntMember) BINARY(NotMember) BINARY(Inverse) BINARY(Distance) BINARY(AsymDistance)
    BINARY(Lexicographic) BINARY(StrictLexicographic) BINARY(GeneralScalProd) BINARY(ScalProd)
#undef BINARY
    default: node = nullptr; break;
  }
  return finishNode(node, name, QacLaBuilderFlavor(node));
}

#define QAC_UNARY_BUILDER(N)                                               \
  QacLaObject* QacLaModel::create##N(QacLaObject* x, const char* name) {  \
    return buildUnary(QacLaType::N, x, QacLaFlavor::Unknown, name);        \
  }
QAC_UNARY_BUILDER(UnaryMinus)
QAC_UNARY_BUILDER(Abs)
QAC_UNARY_BUILDER(Square)
QAC_UNARY_BUILDER(Not)
QAC_UNARY_BUILDER(Log)
QAC_UNARY_BUILDER(Exponent)
QAC_UNARY_BUILDER(Sgn)
QAC_UNARY_BUILDER(Ceil)
QAC_UNARY_BUILDER(Floor)
QAC_UNARY_BUILDER(Trunc)
QAC_UNARY_BUILDER(Fract)
QAC_UNARY_BUILDER(Round)
QAC_UNARY_BUILDER(DistToInt)
QAC_UNARY_BUILDER(FloatToInt)
QAC_UNARY_BUILDER(Sum)
QAC_UNARY_BUILDER(ArrayAnd)
QAC_UNARY_BUILDER(ArrayOr)
QAC_UNARY_BUILDER(AllEqual)
QAC_UNARY_BUILDER(AllDiff)
QAC_UNARY_BUILDER(CountDifferent)
QAC_UNARY_BUILDER(SubCircuit)
QAC_UNARY_BUILDER(Strong)
#undef QAC_UNARY_BUILDER

QacLaObject* QacLaModel::createMin(QacLaObject* array, const char* name) {
  return buildUnary(QacLaType::Min, array, QacLaFlavor::Unknown, name);
}
QacLaObject* QacLaModel::createMax(QacLaObject* array, const char* name) {
  return buildUnary(QacLaType::Max, array, QacLaFlavor::Unknown, name);
}

// Commutative builders put the operand with the smaller id first; the
// verbatim ones and the others keep the given order.
#define QAC_BINARY_BUILDER(Builder, N, ordered)                                            \
  QacLaObject* QacLaModel::Builder(QacLaObject* a, QacLaObject* b, const char* name) {      \
    return buildBinary(QacLaType::N, a, b, QacLaFlavor::Unknown, name, ordered);           \
  }
QAC_BINARY_BUILDER(createPlus, Plus, true)
QAC_BINARY_BUILDER(createVerbatimPlus, Plus, false)
QAC_BINARY_BUILDER(createMinus, Minus, false)
QAC_BINARY_BUILDER(createTimes, Times, true)
QAC_BINARY_BUILDER(createVerbatimTimes, Times, false)
QAC_BINARY_BUILDER(createIntDiv, IntDiv, false)
QAC_BINARY_BUILDER(createFloatDiv, FloatDiv, false)
QAC_BINARY_BUILDER(createMod, Mod, false)
QAC_BINARY_BUILDER(createPower, Power, false)
QAC_BINARY_BUILDER(createMin, BinaryMin, true)
QAC_BINARY_BUILDER(createVerbatimMin, BinaryMin, false)
QAC_BINARY_BUILDER(createMax, BinaryMax, true)
QAC_BINARY_BUILDER(createVerbatimMax, BinaryMax, false)
QAC_BINARY_BUILDER(createEqual, Equal, true)
QAC_BINARY_BUILDER(createVerbatimEqual, Equal, false)
QAC_BINARY_BUILDER(createDiff, Diff, true)
QAC_BINARY_BUILDER(createVerbatimDiff, Diff, false)
QAC_BINARY_BUILDER(createLess, Less, false)
QAC_BINARY_BUILDER(createGreater, Greater, false)
QAC_BINARY_BUILDER(createLessOrEqual, LessOrEqual, false)
QAC_BINARY_BUILDER(createGreaterOrEqual, GreaterOrEqual, false)
QAC_BINARY_BUILDER(createAnd, And, true)
QAC_BINARY_BUILDER(createVerbatimAnd, And, false)
QAC_BINARY_BUILDER(createOr, Or, true)
QAC_BINARY_BUILDER(createVerbatimOr, Or, false)
QAC_BINARY_BUILDER(createIfThen, IfThen, false)
QAC_BINARY_BUILDER(createIntElement, IntElement, false)
QAC_BINARY_BUILDER(createFloatElement, FloatElement, false)
QAC_BINARY_BUILDER(createObjectElement, ObjectElement, false)
QAC_BINARY_BUILDER(createAllowedAssignments, AllowedAssignments, false)
QAC_BINARY_BUILDER(createForbiddenAssignments, ForbiddenAssignments, false)
QAC_BINARY_BUILDER(createIntMember, IntMember, false)
QAC_BINARY_BUILDER(createNotMember, NotMember, false)
QAC_BINARY_BUILDER(createInverse, Inverse, false)
QAC_BINARY_BUILDER(createDistance, Distance, false)
QAC_BINARY_BUILDER(createAsymDistance, AsymDistance, false)
QAC_BINARY_BUILDER(createLexicographic, Lexicographic, false)
QAC_BINARY_BUILDER(createStrictLexicographic, StrictLexicographic, false)
QAC_BINARY_BUILDER(createGeneralScalProd, GeneralScalProd, false)
QAC_BINARY_BUILDER(createScalProd, ScalProd, false)
#undef QAC_BINARY_BUILDER

QacLaObject* QacLaModel::createConditional(QacLaObject* c, QacLaObject* t, QacLaObject* e, const char* name) {
  QacLaObject* node = newNode<QacLaConditional>(3L, createObjectBlock(3, c, t, e));
  return finishNode(node, name, QacLaBuilderFlavor(node));
}

QacLaObject* QacLaModel::createRange(QacLaObject* x, double lb, double ub, const char* name) {
  QacLaRange* node = newNode<QacLaRange>(1L, createObjectBlock(1, x));
  node->setField(0, lb);
  node->setField(1, ub);
  return finishNode(node, name, QacLaFlavor::BoolExpr);
}

QacLaObject* QacLaModel::createNotRange(QacLaObject* x, double lb, double ub, const char* name) {
  QacLaNotRange* node = newNode<QacLaNotRange>(1L, createObjectBlock(1, x));
  node->setField(0, lb);
  node->setField(1, ub);
  return finishNode(node, name, QacLaFlavor::BoolExpr);
}

QacLaObject* QacLaModel::createEqMarker(QacLaObject* expr, QacLaObject* marker, const char* name) {
  QacLaObject* node = newNode<QacLaEqMarker>(1L, createObjectBlock(1, expr), marker);
  return finishNode(node, name, QacLaFlavor::Annotation, false);
}

void QacLaEqMarker::copyOwnedData(QacLaModel* target) {
  QacLaObject* mine = target->getObject(_marked->getId());
  if (!mine) {
    mine = _marked->getModel()->clone(_marked, target);
    target->makePersistent(mine);
  } else {
    target->makePersistent(mine);
  }
  _marked = mine;
}

// ---------------------------------------------------------------------------
// Smart builders: fold constants, neutral and absorbing elements first.

namespace {
bool isConstant(const QacLaObject* n) { return n->getType() == QacLaType::Constant; }
double valueOf(const QacLaObject* n) { return static_cast<const QacLaConstant*>(n)->getValue(); }

// The product under round-to-nearest; the caller's rounding mode is put back.
double nearestProduct(double a, double b) {
  int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  volatile double p = a * b;
  std::fesetround(mode);
  return p;
}
}  // namespace

QacLaObject* QacLaModel::createSmartPlus(double c, QacLaObject* x) {
  if (c == 0) return x;
  if (x->getType() == QacLaType::UnaryMinus) return createMinus(createConstant(c), x->getChild(0));
  if (c > 0) return createPlus(x, createConstant(c));
  return createMinus(x, createConstant(-c));
}

QacLaObject* QacLaModel::createSmartMinus(double c, QacLaObject* x) {
  if (x->getType() == QacLaType::UnaryMinus) {
    if (c == 0) return x->getChild(0);
    return createPlus(createConstant(c), x->getChild(0));
  }
  if (c == 0) return createUnaryMinus(x);
  return createMinus(createConstant(c), x);
}

QacLaObject* QacLaModel::createSmartTimes(double c, QacLaObject* x, const char* name) {
  if (c == 0) return createConstant(0);
  if (c == 1) return x;
  if (x->getType() == QacLaType::Times) {
    if (isConstant(x->getChild(0))) {
      c = nearestProduct(c, valueOf(x->getChild(0)));
      x = x->getChild(1);
    } else if (isConstant(x->getChild(1))) {
      c = nearestProduct(c, valueOf(x->getChild(1)));
      x = x->getChild(0);
    }
  } else if (x->getType() == QacLaType::UnaryMinus) {
    c = -c;
    x = x->getChild(0);
  }
  if (c == -1) return createUnaryMinus(x, name);
  return createTimes(createConstant(c), x, name);
}

QacLaObject* QacLaModel::createSmartTimes(QacLaObject* a, QacLaObject* b, const char* name) {
  if (isConstant(a)) {
    double v = valueOf(a);
    if (v == 0) return createConstant(0);
    if (v == 1) return b;
    return createSmartTimes(v, b, name);
  }
  if (!isConstant(b)) return createTimes(a, b, name);
  double v = valueOf(b);
  if (v == 0) return createConstant(0);
  if (v == 1) return a;
  return createSmartTimes(v, a, name);
}

namespace {
// Drops the neutral elements of `list` (moving the last one into their slot);
// answers an absorbing element when one is met.
QacLaObject* dropNeutral(long& n, QacLaObject** list, QacLaType absorbing, QacLaType neutral) {
  long i = 0;
  while (i < n) {
    QacLaType t = list[i]->getType();
    if (t == absorbing) return list[i];
    if (t == neutral) {
      list[i] = list[--n];
      continue;
    }
    ++i;
  }
  return nullptr;
}
}  // namespace

QacLaObject* QacLaModel::createSmartAnd(long& n, QacLaObject** list) {
  if (QacLaObject* f = dropNeutral(n, list, QacLaType::False, QacLaType::True)) return f;
  if (n == 0) return createTrue();
  if (n == 1) return list[0];
  if (n == 2) return createAnd(list[0], list[1]);
  return createArrayAnd(createBoolExprArray(n, list));
}

QacLaObject* QacLaModel::createSmartOr(long& n, QacLaObject** list) {
  if (QacLaObject* t = dropNeutral(n, list, QacLaType::True, QacLaType::False)) return t;
  if (n == 0) return createFalse();
  if (n == 1) return list[0];
  if (n == 2) return createOr(list[0], list[1]);
  return createArrayOr(createBoolExprArray(n, list));
}

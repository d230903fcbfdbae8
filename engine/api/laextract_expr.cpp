// Extract functions of arithmetic expressions and comparisons: each has its
// operands extracted, turns a constant into the model's shared constant node
// and calls one builder of the engine model.
#include "engine/api/laextract.h"

#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "modelling/constraints/comparison.h"
#include "modelling/constraints/diff.h"
#include "modelling/expr/func_nodes.h"
#include "modelling/expr/nodes.h"

namespace {
using Binary = QacLaObject* (QacLaModel::*)(QacLaObject*, QacLaObject*, const char*);
using Unary = QacLaObject* (QacLaModel::*)(QacLaObject*, const char*);

// The operand order of a builder call with one constant.
enum class ConstantSide { Right, Left };

template <class T>
const T* as(const QorExtractableI* object) {
  return static_cast<const T*>(object);
}

// Two expression operands, left extracted before right.
template <class T>
QacLaObject* twoExprs(QorLaExtractorI* x, const QorExtractableI* object, Binary build) {
  const T* e = as<T>(object);
  QacLaObject* left = x->extractObject(e->getLeft());
  QacLaObject* right = x->extractObject(e->getRight());
  return (x->getLayerModel()->*build)(left, right, e->getName());
}

// One expression and a constant; integer constants become the nearest double.
template <class T>
QacLaObject* exprAndConstant(QorLaExtractorI* x, const QorExtractableI* object, Binary build, ConstantSide side) {
  const T* e = as<T>(object);
  QacLaObject* expr = x->extractObject(e->getExpr());
  QacLaModel* model = x->getLayerModel();
  QacLaObject* constant = model->createConstant(static_cast<double>(e->getCst()));
  if (side == ConstantSide::Left) return (model->*build)(constant, expr, e->getName());
  return (model->*build)(expr, constant, e->getName());
}

template <class T>
QacLaObject* oneExpr(QorLaExtractorI* x, const QorExtractableI* object, Unary build) {
  const T* e = as<T>(object);
  QacLaObject* expr = x->extractObject(e->getExpr());
  return (x->getLayerModel()->*build)(expr, e->getName());
}

template <class T>
QacLaObject* smartTimesConstant(QorLaExtractorI* x, const QorExtractableI* object) {
  const T* e = as<T>(object);
  QacLaObject* expr = x->extractObject(e->getExpr());
  return x->getLayerModel()->createSmartTimes(static_cast<double>(e->getCst()), expr, e->getName());
}
}  // namespace

#define QOR_LA_TWO_EXPRS(Class, Builder)                                                       \
  QacLaObject* QorLaZTRExtractorSet::extract##Class::extract(QorLaExtractorI* x,               \
                                                             const QorExtractableI* object) { \
    return twoExprs<Class>(x, object, &QacLaModel::Builder);                                   \
  }
#define QOR_LA_EXPR_CONSTANT(Class, Builder, Side)                                             \
  QacLaObject* QorLaZTRExtractorSet::extract##Class::extract(QorLaExtractorI* x,               \
                                                             const QorExtractableI* object) { \
    return exprAndConstant<Class>(x, object, &QacLaModel::Builder, ConstantSide::Side);        \
  }
#define QOR_LA_ONE_EXPR(Class, Builder)                                                        \
  QacLaObject* QorLaZTRExtractorSet::extract##Class::extract(QorLaExtractorI* x,               \
                                                             const QorExtractableI* object) { \
    return oneExpr<Class>(x, object, &QacLaModel::Builder);                                    \
  }

// Products go through the simplifying builder.
QOR_LA_TWO_EXPRS(QorIntTimesI, createSmartTimes)
QOR_LA_TWO_EXPRS(QorNumTimesI, createSmartTimes)

QacLaObject* QorLaZTRExtractorSet::extractQorIntTimesCstI::extract(QorLaExtractorI* x,
                                                                   const QorExtractableI* object) {
  return smartTimesConstant<QorIntTimesCstI>(x, object);
}

QacLaObject* QorLaZTRExtractorSet::extractQorNumTimesCstI::extract(QorLaExtractorI* x,
                                                                   const QorExtractableI* object) {
  return smartTimesConstant<QorNumTimesCstI>(x, object);
}

// Quotients, remainders, powers: the Rec classes put the constant first.
QOR_LA_TWO_EXPRS(QorIntDivI, createIntDiv)
QOR_LA_EXPR_CONSTANT(QorIntDivCstI, createIntDiv, Right)
QOR_LA_EXPR_CONSTANT(QorIntRecDivCstI, createIntDiv, Left)
QOR_LA_TWO_EXPRS(QorNumDivI, createFloatDiv)
QOR_LA_EXPR_CONSTANT(QorNumDivCstI, createFloatDiv, Right)
QOR_LA_EXPR_CONSTANT(QorNumRecDivCstI, createFloatDiv, Left)
QOR_LA_TWO_EXPRS(QorIntModuloI, createMod)
QOR_LA_EXPR_CONSTANT(QorIntModuloCstI, createMod, Right)
QOR_LA_EXPR_CONSTANT(QorIntRecModuloCstI, createMod, Left)
QOR_LA_TWO_EXPRS(QorNumPowerI, createPower)
QOR_LA_EXPR_CONSTANT(QorNumPowerCstI, createPower, Right)
QOR_LA_EXPR_CONSTANT(QorNumRecPowerCstI, createPower, Left)

// Minima and maxima.
QOR_LA_TWO_EXPRS(QorIntMinI, createMin)
QOR_LA_TWO_EXPRS(QorNumMinI, createMin)
QOR_LA_EXPR_CONSTANT(QorIntMinCstI, createMin, Right)
QOR_LA_EXPR_CONSTANT(QorNumMinCstI, createMin, Right)
QOR_LA_TWO_EXPRS(QorIntMaxI, createMax)
QOR_LA_TWO_EXPRS(QorNumMaxI, createMax)
QOR_LA_EXPR_CONSTANT(QorIntMaxCstI, createMax, Right)
QOR_LA_EXPR_CONSTANT(QorNumMaxCstI, createMax, Right)

// One-operand functions.
QOR_LA_ONE_EXPR(QorIntSquareI, createSquare)
QOR_LA_ONE_EXPR(QorNumSquareI, createSquare)
QOR_LA_ONE_EXPR(QorIntAbsI, createAbs)
QOR_LA_ONE_EXPR(QorNumAbsI, createAbs)
QOR_LA_ONE_EXPR(QorLogI, createLog)
QOR_LA_ONE_EXPR(QorExponentI, createExponent)
QOR_LA_ONE_EXPR(QorSgnI, createSgn)
QOR_LA_ONE_EXPR(QorNumToIntI, createFloatToInt)
QOR_LA_ONE_EXPR(QorNumCeilI, createCeil)
QOR_LA_ONE_EXPR(QorNumFloorI, createFloor)
QOR_LA_ONE_EXPR(QorNumRoundI, createRound)
QOR_LA_ONE_EXPR(QorNumTruncI, createTrunc)
QOR_LA_ONE_EXPR(QorDistToIntI, createDistToInt)
QOR_LA_ONE_EXPR(QorNumFractI, createFract)

// Comparisons.
QOR_LA_TWO_EXPRS(QorNumEqI, createEqual)
QOR_LA_TWO_EXPRS(QorNumLeI, createLessOrEqual)
QOR_LA_TWO_EXPRS(QorNumGeI, createGreaterOrEqual)
QOR_LA_TWO_EXPRS(QorNumLTI, createLess)
QOR_LA_TWO_EXPRS(QorNumGTI, createGreater)

// A difference against the constant when the right expression is absent.
QacLaObject* QorLaZTRExtractorSet::extractQorDiffI::extract(QorLaExtractorI* x, const QorExtractableI* object) {
  const QorDiffI* d = as<QorDiffI>(object);
  QacLaObject* left = x->extractObject(d->getExpr1());
  QacLaModel* model = x->getLayerModel();
  QacLaObject* right = d->getExpr2() ? x->extractObject(d->getExpr2()) : model->createConstant(d->getConstant());
  return model->createDiff(left, right, d->getName());
}

#undef QOR_LA_TWO_EXPRS
#undef QOR_LA_EXPR_CONSTANT
#undef QOR_LA_ONE_EXPR

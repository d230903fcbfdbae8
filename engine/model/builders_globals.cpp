// Builders of arrays, data objects and global constraints.
#include <initializer_list>
#include <vector>

#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "engine/model/reports.h"

QacLaIntArray* QacLaModel::createIntArray(long n, const long* values, const char* name) {
  QacLaIntArray* a = newNode<QacLaIntArray>(n, values);
  return static_cast<QacLaIntArray*>(finishNode(a, name, QacLaFlavor::IntArray, false));
}

QacLaIntArray* QacLaModel::createIntArray(long n, const double* values, const char* name) {
  _intScratch.resize(std::size_t(n));
  for (long i = 0; i < n; ++i) _intScratch[i] = long(values[i]);
  QacLaIntArray* a = newNode<QacLaIntArray>(n, _intScratch.data());
  _intScratch.clear();
  return static_cast<QacLaIntArray*>(finishNode(a, name, QacLaFlavor::IntArray, false));
}

QacLaFloatArray* QacLaModel::createFloatArray(long n, const double* values, const char* name) {
  QacLaFloatArray* a = newNode<QacLaFloatArray>(n, values);
  return static_cast<QacLaFloatArray*>(finishNode(a, name, QacLaFlavor::FloatArray, false));
}

QacLaFloatArray* QacLaModel::getAsFloatArray(const QacLaIntArray* array) {
  std::vector<double> values(array->getValues(), array->getValues() + array->getSize());
  QacLaFloatArray* a = newNode<QacLaFloatArray>(array->getSize(), values.data());
  return static_cast<QacLaFloatArray*>(finishNode(a, nullptr, QacLaFlavor::FloatArray, false, false));
}

QacLaObjectArray* QacLaModel::createFlavoredObjectArray(long n, QacLaObject* const* nodes, QacLaFlavor flavor,
                                                        const char* name) {
  bool expression = flavor == QacLaFlavor::IntExprArray || flavor == QacLaFlavor::FloatExprArray ||
                    flavor == QacLaFlavor::BoolExprArray;
  QacLaObjectArray* a = newNode<QacLaObjectArray>(n, createObjectBlock(n, nodes), expression ? 0u : unsigned(flavor));
  return static_cast<QacLaObjectArray*>(finishNode(a, name, flavor, false));
}

namespace {
// The first constraint element, reported as error 112, makes the array unknown.
bool hasConstraintElement(QacLaModel* model, long n, QacLaObject* const* nodes) {
  for (long i = 0; i < n; ++i)
    if (nodes[i]->getFlavor() == QacLaFlavor::Constraint) {
      QacLaReportNotInMetaconstraint(model, nodes[i]);
      return true;
    }
  return false;
}
bool allBool(long n, QacLaObject* const* nodes) {
  for (long i = 0; i < n; ++i)
    if (nodes[i]->getFlavor() != QacLaFlavor::BoolExpr) return false;
  return true;
}
}  // namespace

QacLaObjectArray* QacLaModel::createBoolExprArray(long n, QacLaObject* const* nodes, const char* name) {
  QacLaFlavor f = hasConstraintElement(this, n, nodes) ? QacLaFlavor::Unknown : QacLaFlavor::BoolExprArray;
  return createFlavoredObjectArray(n, nodes, f, name);
}

QacLaObjectArray* QacLaModel::createIntExprArray(long n, QacLaObject* const* nodes, const char* name) {
  QacLaFlavor f = hasConstraintElement(this, n, nodes) ? QacLaFlavor::Unknown
                  : allBool(n, nodes)                   ? QacLaFlavor::BoolExprArray
                                                        : QacLaFlavor::IntExprArray;
  return createFlavoredObjectArray(n, nodes, f, name);
}

QacLaObjectArray* QacLaModel::createFloatExprArray(long n, QacLaObject* const* nodes, const char* name) {
  QacLaFlavor f;
  if (hasConstraintElement(this, n, nodes)) {
    f = QacLaFlavor::Unknown;
  } else if (allBool(n, nodes)) {
    f = QacLaFlavor::BoolExprArray;
  } else {
    f = QacLaFlavor::IntExprArray;
    for (long i = 0; i < n; ++i)
      if (!QacLaIsIntegerLike(nodes[i]->getFlavor())) {
        f = QacLaFlavor::FloatExprArray;
        break;
      }
  }
  return createFlavoredObjectArray(n, nodes, f, name);
}

QacLaObjectArray* QacLaModel::createIntVarSelectorArray(long n, QacLaObject* const* nodes, const char* name) {
  return createFlavoredObjectArray(n, nodes, QacLaFlavor::IntVarSelectorArray, name);
}

QacLaObjectArray* QacLaModel::createIntValueSelectorArray(long n, QacLaObject* const* nodes, const char* name) {
  return createFlavoredObjectArray(n, nodes, QacLaFlavor::IntValueSelectorArray, name);
}

namespace {
// An expression array of the shared constants of a value array's values,
// named as the value array; the model's node scratch list holds them meanwhile.
template <class A, class Build>
QacLaObjectArray* constantsOf(QacLaModel* m, const A* array, Build build) {
  std::vector<QacLaObject*>& scratch = m->getNodeScratch();
  long n = array->getSize();
  scratch.reserve(std::size_t(QacLaPow2AtLeast(n)));
  for (long i = 0; i < n; ++i) scratch.push_back(m->createConstant(double(array->getValue(i))));
  QacLaObjectArray* result;
  try {
    result = build(n, scratch.data(), m->getName(array));
  } catch (...) {
    scratch.clear();
    throw;
  }
  scratch.clear();
  return result;
}
}  // namespace

QacLaObjectArray* QacLaModel::getAsIntExprArray(const QacLaIntArray* array) {
  return constantsOf(this, array, [this](long n, QacLaObject** nodes, const char* name) {
    return createIntExprArray(n, nodes, name);
  });
}

QacLaObjectArray* QacLaModel::getAsFloatExprArray(const QacLaFloatArray* array) {
  return constantsOf(this, array, [this](long n, QacLaObject** nodes, const char* name) {
    return createFloatExprArray(n, nodes, name);
  });
}

QacLaObject* QacLaModel::createTupleSet(long n, QacLaObject* const* arrays, const char* name) {
  return finishNode(newNode<QacLaTupleSet>(n, createObjectBlock(n, arrays)), name, QacLaFlavor::TupleSet);
}

QacLaObject* QacLaModel::createBlackbox(long n, QacLaObject* const* args, const char* name) {
  return finishNode(newNode<QacLaBlackbox>(n, createObjectBlock(n, args)), name, QacLaFlavor::Blackbox, false);
}

QacLaObject* QacLaModel::createBlackboxExpr(QacLaObject* blackbox, long output, const char* name) {
  QacLaBlackboxExpr* node = newNode<QacLaBlackboxExpr>(1L, createObjectBlock(1, blackbox));
  node->setField(0, output);
  return finishNode(node, name, QacLaFlavor::FloatExpr);
}

QacLaObject* QacLaModel::createUserObject(QacLaFlavor flavor, unsigned subtype, long n, QacLaObject** block,
                                          const char* name) {
  return finishNode(newNode<QacLaUserObject>(n, block, subtype), name, flavor, false);
}

namespace {
// Builds a node of class N over the given children with up to three own fields.
template <class N, class F = long>
QacLaObject* build(QacLaModel* m, std::initializer_list<QacLaObject*> children, std::initializer_list<F> fields,
                   const char* name) {
  long n = long(children.size());
  N* node = m->newNode<N>(n, m->createObjectBlock(n, children.begin()));
  int i = 0;
  for (F f : fields) node->setField(i++, f);
  return m->finishNode(node, name, QacLaBuilderFlavor(node));
}
}  // namespace

QacLaObject* QacLaModel::createCount(QacLaObject* exprs, long value, const char* name) {
  return build<QacLaCount>(this, {exprs}, {value}, name);
}
QacLaObject* QacLaModel::createShiftedIntElement(QacLaObject* array, QacLaObject* index, long shift,
                                                 const char* name) {
  return build<QacLaShiftedIntElement>(this, {array, index}, {shift}, name);
}
QacLaObject* QacLaModel::createStandardDeviation(QacLaObject* exprs, double meanLB, double meanUB, const char* name) {
  return build<QacLaStandardDeviation, double>(this, {exprs}, {meanLB, meanUB}, name);
}
QacLaObject* QacLaModel::createSlopePiecewiseLinear(QacLaObject* x, QacLaObject* points, QacLaObject* slopes,
                                                    double refX, double refY, const char* name) {
  return build<QacLaSlopePiecewiseLinear, double>(this, {x, points, slopes}, {refX, refY}, name);
}
QacLaObject* QacLaModel::createCoordinatePiecewiseLinear(QacLaObject* x, double firstSlope, QacLaObject* points,
                                                         QacLaObject* values, double lastSlope, const char* name) {
  return build<QacLaCoordinatePiecewiseLinear, double>(this, {x, points, values}, {firstSlope, lastSlope}, name);
}
QacLaObject* QacLaModel::createIndexOf(QacLaObject* exprs, long monitoredValue, long defaultValue, const char* name) {
  return build<QacLaIndexOf>(this, {exprs}, {monitoredValue, defaultValue}, name);
}
QacLaObject* QacLaModel::createDistribute(QacLaObject* counts, QacLaObject* values, QacLaObject* exprs,
                                          const char* name) {
  return build<QacLaDistribute>(this, {counts, values, exprs}, {}, name);
}
QacLaObject* QacLaModel::createDistribute(QacLaObject* counts, QacLaObject* exprs, const char* name) {
  return build<QacLaDistribute>(this, {counts, exprs}, {}, name);
}
QacLaObject* QacLaModel::createEqAsymDistance(QacLaObject* x, QacLaObject* y, QacLaObject* z, const char* name) {
  return build<QacLaEqAsymDistance>(this, {x, y, z}, {}, name);
}
QacLaObject* QacLaModel::createMinDistance(QacLaObject* x, QacLaObject* y, long distance, const char* name) {
  return build<QacLaMinDistance>(this, {x, y}, {distance}, name);
}
QacLaObject* QacLaModel::createMaxDistance(QacLaObject* x, QacLaObject* y, long distance, const char* name) {
  return build<QacLaMaxDistance>(this, {x, y}, {distance}, name);
}
QacLaObject* QacLaModel::createAllMinDistance(QacLaObject* exprs, long distance, const char* name) {
  return build<QacLaAllMinDistance>(this, {exprs}, {distance}, name);
}
QacLaObject* QacLaModel::createPack(QacLaObject* load, QacLaObject* where, QacLaObject* size, QacLaObject* used,
                                    const char* name) {
  if (used) return build<QacLaPack>(this, {load, where, size, used}, {}, name);
  return build<QacLaPack>(this, {load, where, size}, {}, name);
}
QacLaObject* QacLaModel::createBinarySPEqual(QacLaObject* coefs, QacLaObject* exprs, long target, const char* name) {
  return build<QacLaBinarySPEqual>(this, {coefs, exprs}, {target}, name);
}
QacLaObject* QacLaModel::createSequence(long min, long max, long width, QacLaObject* exprs, QacLaObject* values,
                                        QacLaObject* cards, const char* name) {
  return build<QacLaSequence>(this, {exprs, values, cards}, {min, max, width}, name);
}
QacLaObject* QacLaModel::createSpread(QacLaObject* exprs, QacLaObject* mean, QacLaObject* deviation,
                                      const char* name) {
  return build<QacLaSpread>(this, {exprs, mean, deviation}, {}, name);
}
QacLaObject* QacLaModel::createAbstraction(QacLaObject* y, QacLaObject* x, QacLaObject* values, long abstractValue,
                                           const char* name) {
  return build<QacLaAbstraction>(this, {y, x, values}, {abstractValue}, name);
}
QacLaObject* QacLaModel::createBoolAbstraction(QacLaObject* y, QacLaObject* x, QacLaObject* values,
                                               const char* name) {
  return build<QacLaBoolAbstraction>(this, {y, x, values}, {}, name);
}
QacLaObject* QacLaModel::createTableElement(QacLaObject* x, QacLaObject* values, QacLaObject* y, const char* name) {
  return build<QacLaTableElement>(this, {x, values, y}, {}, name);
}
QacLaObject* QacLaModel::createEqualOrEscape(QacLaObject* x, QacLaObject* y, long escapeValue, const char* name) {
  return build<QacLaEqualOrEscape>(this, {x, y}, {escapeValue}, name);
}
QacLaObject* QacLaModel::createAffine(long coef, QacLaObject* x, long offset, const char* name) {
  return build<QacLaAffine>(this, {x}, {coef, offset}, name);
}
QacLaObject* QacLaModel::createClause(QacLaObject* signs, QacLaObject* vars, const char* name) {
  return build<QacLaClause>(this, {signs, vars}, {}, name);
}
QacLaObject* QacLaModel::createClause(QacLaObject* vars, const char* name) {
  return build<QacLaClause>(this, {vars}, {}, name);
}
QacLaObject* QacLaModel::createLinear01Leq(QacLaObject* coefs, QacLaObject* vars, double rhs, const char* name) {
  return build<QacLaLinear01Leq, double>(this, {coefs, vars}, {rhs}, name);
}
QacLaObject* QacLaModel::createMixedLinear01Leq(QacLaObject* coefs, QacLaObject* vars, double rhsCoef,
                                                QacLaObject* rhsVar, double rhsConstant, const char* name) {
  return build<QacLaMixedLinear01Leq, double>(this, {coefs, vars, rhsVar}, {rhsCoef, rhsConstant}, name);
}
QacLaObject* QacLaModel::createTwoVarLeq(long leftCoef, QacLaObject* leftVar, long leftConstant, long rightCoef,
                                         QacLaObject* rightVar, const char* name) {
  return build<QacLaTwoVarLeq>(this, {leftVar, rightVar}, {leftCoef, leftConstant, rightCoef}, name);
}

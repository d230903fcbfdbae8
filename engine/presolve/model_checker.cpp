#include "engine/presolve/model_checker.h"

#include <ostream>
#include <string_view>
#include <unordered_set>

#include "engine/model/errors/reporter.h"
#include "engine/model/nodes.h"
#include "engine/model/var_nodes.h"
#include "engine/presolve/presolver.h"

void QacLaObjectNameFormatter::write(std::ostream& out) const {
  if (const char* name = _object->getModel()->getName(_object))
    out << name;
  else
    out << QacLaGetTypeName(_object->getType()) << "_" << _object->getId();
}

void QacLaIntRangeFormatter::write(std::ostream& out) const {
  out << _low;
  if (_low != _high) out << ".." << _high;
}

bool QacLaObjectMarker::mark(QacLaObject* object) {
  if (object->hasFlag(QacLaObject::Marked)) return false;
  object->setFlag(QacLaObject::Marked);
  _marked.add(object);
  return true;
}

void QacLaObjectMarker::reset() {
  for (long i = 0; i < _marked.getSize(); ++i) _marked[i]->clearFlag(QacLaObject::Marked);
  _marked.reset();
}

namespace {

using T = QacLaType;

// Elements of an array node, whatever its kind; 0 for a missing child.
long lengthOf(const QacLaObject* array) {
  if (!array) return 0;
  if (array->isType(T::IntArray)) return static_cast<const QacLaIntArray*>(array)->getSize();
  if (array->isType(T::FloatArray)) return static_cast<const QacLaFloatArray*>(array)->getSize();
  return array->getNbChildren();
}

const QacLaObject* arg(const QacLaObject* object, long i) {
  return i < object->getNbChildren() ? object->getChild(i) : nullptr;
}

bool isComparison(T type) {
  return type == T::Diff || type == T::Equal || type == T::Greater || type == T::GreaterOrEqual ||
         type == T::Less || type == T::LessOrEqual;
}

}  // namespace

void QacLaModelChecker::process(QacLaModel* model) {
  _reporter = model->getErrorReporter();
  if (_reporter) {
    // A snapshot: the rules never add nodes, but reading stays in id order.
    const std::vector<QacLaObject*> nodes = model->getNodeTable();
    for (QacLaObject* object : nodes)
      if (object) visit(object);
    long level = _warningLevel;
    if (level < 0) level = _presolver ? _presolver->getIntParameter(QacLaPresolveParameter::WarningLevel) : 2;
    if (level > 2) checkNames(model);
  }
  _reporter = nullptr;
}

bool QacLaModelChecker::sameLengths(QacLaObject* object, long a, long b) {
  if (a == b) return true;
  _reporter->errorArgArraysSizeDiffers(object, object->getFunctionName(), a, b);
  return false;
}

void QacLaModelChecker::visit(QacLaObject* object) {
  const char* fn = nullptr;
  switch (object->getType()) {
    case T::Abstraction:
    case T::BoolAbstraction:
      sameLengths(object, lengthOf(arg(object, 1)), lengthOf(arg(object, 0)));
      break;
    case T::AllowedAssignments:
    case T::ForbiddenAssignments: {
      const QacLaObject* tuples = arg(object, 1);
      if (tuples && tuples->getNbChildren() > 0) {
        long arity = lengthOf(tuples->getChild(0)), n = lengthOf(arg(object, 0));
        if (arity != n) _reporter->errorTableConstraintArity(object, object->getFunctionName(), arity, n);
      }
      break;
    }
    case T::Diff:
    case T::Equal:
    case T::Greater:
    case T::GreaterOrEqual:
    case T::Less:
    case T::LessOrEqual:
      if (!object->isAdded()) testForFloatMetaComparison(object);
      break;
    case T::Distribute:
      if (object->getNbChildren() > 2) sameLengths(object, lengthOf(arg(object, 0)), lengthOf(arg(object, 1)));
      break;
    case T::GeneralScalProd:
    case T::Lexicographic:
    case T::StrictLexicographic:
    case T::ScalProd:
      sameLengths(object, lengthOf(arg(object, 0)), lengthOf(arg(object, 1)));
      break;
    case T::Sequence:
      sameLengths(object, lengthOf(arg(object, 1)), lengthOf(arg(object, 2)));
      break;
    case T::Pack: {
      if (!sameLengths(object, lengthOf(arg(object, 1)), lengthOf(arg(object, 2)))) break;
      const QacLaObject* sizes = arg(object, 2);
      if (!sizes || !sizes->isType(T::IntArray)) break;
      const QacLaIntArray* s = static_cast<const QacLaIntArray*>(sizes);
      for (long i = 0; i < s->getSize(); ++i) {
        if (s->getValue(i) < 0) {
          _reporter->errorNegativeSizeInPack(object, object->getFunctionName(), s->getValue(i));
          break;
        }
      }
      break;
    }
    case T::StandardDeviation:
      if (lengthOf(arg(object, 0)) == 0) _reporter->errorEmptyArrayInExpression(object, object->getFunctionName());
      break;
    case T::TupleSet: {
      long first = object->getNbChildren() ? lengthOf(object->getChild(0)) : 0;
      for (long k = 1; k < object->getNbChildren(); ++k) {
        long size = lengthOf(object->getChild(k));
        if (size != first) {
          _reporter->errorTupleSetArity(object, first, k + 1, size);
          break;
        }
      }
      break;
    }
    case T::CumulMinMax:
      fn = object->getFunctionName();
      _reporter->errorNYI(object->getModel()->getLocation(object->getId()), fn);
      break;
    case T::IntVar:
      visitIntVar(object);
      break;
    default:
      break;
  }
}

void QacLaModelChecker::testForFloatMetaComparison(QacLaObject* object) {
  for (long i = 0; i < object->getNbChildren() && i < 2; ++i) {
    if (object->getChild(i)->getFlavor() == QacLaFlavor::FloatExpr) {
      _reporter->warnMetaFloatComparison(object);
      return;
    }
  }
}

void QacLaModelChecker::visitIntVar(QacLaObject* object) {
  const QacLaIntVar* var = static_cast<const QacLaIntVar*>(object);
  QacLaObjectNameFormatter name(object);
  if (var->getUB() < var->getLB()) _reporter->warnEmptyDomainIntVar(object, name);
  if (var->getLB() == var->getUB()) return;
  if (object->getNbParents() == 0) {
    if (!object->getModel()->isEqMarkerVar(object)) _reporter->warnUnusedIntVar(object, name);
    return;
  }
  if (object->getNbParents() != 1) return;
  QacLaObject* p = object->getParent(0);
  if (isComparison(p->getType())) {
    _reporter->warnUnnecessaryIntVar(p, name);
  } else if (p->isType(T::ObjectArray)) {
    if (p->getNbParents() == 1) _reporter->warnIntVarUsedOnlyOnce(p->getParent(0), name);
  } else {
    _reporter->warnIntVarUsedOnlyOnce(p, name);
  }
}

void QacLaModelChecker::checkNames(QacLaModel* model) {
  std::unordered_set<std::string_view> seen;
  auto check = [&](QacLaObject* object, const char* name) {
    if (!seen.insert(name).second) _reporter->warnDuplicateName(object, name);
  };
  for (QacLaObject* object : model->getNodeTable()) {
    if (!object) continue;
    if (const char* name = model->getName(object)) check(object, name);
  }
  for (long i = 0; i < model->getNbAliases(); ++i) check(model->getAlias(i), model->getAliasName(i));
}

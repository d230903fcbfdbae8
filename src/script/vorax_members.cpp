// Members of the script class of the MIP solver: progress and size counters,
// activities and infeasibilities, sensitivity ranges and range bounds.
#include <cmath>
#include <cstring>
#include <vector>

#include "language/arrays/map.h"
#include "mip/extraction/manager.h"
#include "mip/solver/solver.h"
#include "modelling/constraints/constraint.h"
#include "modelling/constraints/forall.h"
#include "modelling/constraints/range.h"
#include "modelling/env/arrays.h"
#include "modelling/expr/conversion.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/extractable_array.h"
#include "modelling/objects/model.h"
#include "script/runtime/harray.h"
#include "src/script/script_support.h"

namespace {

constexpr double kMaxExact = 9007199254740991.0;  // counters above 2^53 - 1 saturate

struct Counter {
  int index;
  double (*read)(QorVoraxI*);
};

double sat(long long n) { return n > (long long)kMaxExact ? kMaxExact : (double)n; }

const Counter kCounters[] = {
    {5, [](QorVoraxI* s) { return s->getBestObjValue(); }},
    {6, [](QorVoraxI* s) { return sat(s->getNiterations()); }},
    {7, [](QorVoraxI* s) { return sat(s->getNnodes()); }},
    {8, [](QorVoraxI* s) { return sat(s->getNnodesLeft()); }},
    {12, [](QorVoraxI* s) { return sat(s->getNNZs()); }},
    {15, [](QorVoraxI* s) { return s->getVoraxTime(); }},
    {19, [](QorVoraxI* s) { return sat(s->getNbinVars()); }},
    {22, [](QorVoraxI* s) { return s->getDetTime(); }},
    {46, [](QorVoraxI* s) { return sat(s->getNbarrierIterations()); }},
    {47, [](QorVoraxI* s) { return sat(s->getNcrossDExch()); }},
    {48, [](QorVoraxI* s) { return sat(s->getNcrossDPush()); }},
    {49, [](QorVoraxI* s) { return sat(s->getNcrossPExch()); }},
    {50, [](QorVoraxI* s) { return sat(s->getNcrossPPush()); }},
    {51, [](QorVoraxI* s) { return sat(s->getNdualSuperbasics()); }},
    {52, [](QorVoraxI* s) { return sat(s->getNfilters()); }},
    {53, [](QorVoraxI* s) { return sat(s->getNphaseOneIterations()); }},
    {54, [](QorVoraxI* s) { return sat(s->getNprimalSuperbasics()); }},
    {55, [](QorVoraxI* s) { return sat(s->getNsemiContVars()); }},
    {56, [](QorVoraxI* s) { return sat(s->getNsemiIntVars()); }},
    {57, [](QorVoraxI* s) { return sat(s->getNsiftingIterations()); }},
    {58, [](QorVoraxI* s) { return sat(s->getNsiftingPhaseOneIterations()); }},
    {59, [](QorVoraxI* s) { return sat(s->getNumCores()); }},
    {60, [](QorVoraxI* s) { return s->getCutoff(); }},
    {61, [](QorVoraxI* s) { return sat(s->getIncumbentNode()); }},
    {66, [](QorVoraxI* s) { return sat(s->getSolnPoolNreplaced()); }},
    {67, [](QorVoraxI* s) { return sat(s->getSolnPoolNsolns()); }},
    {68, [](QorVoraxI* s) { return s->getSolnPoolMeanObjValue(); }},
};

// Walks the items of a model array (cell by cell) or of a script array
// (element by element); false when the value is neither or an item is refused.
template <class OnCell, class OnElement>
bool eachItem(QorKalScriptSuperClass* cls, const QijHValuePtr& value, OnCell onCell, OnElement onElement) {
  QijCppProxyClass* arrayClass = cls->getVM()->getCppProxyClass(QorKalScriptSuperClass::CLASS_QorMap);
  if (QorKalScriptHProxy* proxy = QorKalScriptFactory::dynamic_cast_proxy(arrayClass, value)) {
    auto* rtti = proxy->getPointer() ? static_cast<QorRttiEnvObjectI*>(proxy->getObject()) : nullptr;
    if (!rtti || !rtti->isType(QorMapI::GetTypeInfo())) return false;
    for (QorMapIterator cell(static_cast<const QorMapI*>(rtti)); cell.ok(); ++cell)
      if (!onCell(cell.current())) return false;
    return true;
  }
  if (value->getType() != QIJ_TYPE_ARRAY) return false;
  auto* array = static_cast<QijHArray*>(value.get());
  for (unsigned i = 0; i < array->getLength(); ++i) {
    QijHValuePtr element;
    array->getElement(i, element);
    if (!element || !onElement(element)) return false;
  }
  return true;
}

// The objects of a model array or of a script array of model objects, in
// order; false when the value is neither.
bool objectsOf(QorKalScriptSuperClass* cls, const QijHValuePtr& value, const char* className,
               QorExtractableArray out) {
  return eachItem(
      cls, value,
      [&](const QorKalObject& v) {
        if (auto* x = static_cast<QorExtractableI*>(v.getPointer())) out.add(QorExtractable(x));
        return true;
      },
      [&](const QijHValuePtr& element) {
        QorExtractableI* x = QorKalScriptExtractableOf(cls, element, className);
        if (x) out.add(QorExtractable(x));
        return x != nullptr;
      });
}

// Numbers into a script array, which takes their count as its length.
QijStatus copyNumbers(QorKalScriptSuperClass* cls, const QijHSymbolPtr& name, QorNumArray values,
                      const QijHValuePtr& target) {
  if (target->getType() != QIJ_TYPE_ARRAY) return cls->returnError(name, "Array argument expected'");
  auto* array = static_cast<QijHArray*>(target.get());
  array->setLength((unsigned)values.getSize());
  for (long i = 0; i < values.getSize(); ++i) {
    QijHValuePtr v;
    cls->getVM()->getNumber(values[i], v);
    array->setElement((unsigned)i, v);
  }
  return QIJ_STAT_OK;
}

// Model objects into a script array, which takes their count as its length;
// a value that cannot be made leaves the array empty.
QijStatus copyObjects(QorKalScriptSuperClass* cls, const QijHSymbolPtr& name, QorKalScriptFactory* factory,
                      QorExtractableArray objects, const QijHValuePtr& target) {
  if (target->getType() != QIJ_TYPE_ARRAY) return cls->returnError(name, "Array argument expected'");
  auto* array = static_cast<QijHArray*>(target.get());
  array->setLength((unsigned)objects.getSize());
  for (long i = 0; i < objects.getSize(); ++i) {
    QijHValuePtr v;
    if (int st = factory->makeValue(QorKalObject(QorExtractable(objects[i])), v)) {
      array->setLength(0);
      return (QijStatus)st;
    }
    array->setElement((unsigned)i, v);
  }
  return QIJ_STAT_OK;
}

// Multi-objective information by script name: its library code and kind
// (0 integer, 1 number, 2 64-bit count), in code order.
const char* const kMultiObjInfoNames[] = {
    "MultiObjError", "MultiObjStatus", "MultiObjTime", "MultiObjDetTime", "MultiObjNbarierIterations",
    "MultiObjNsiftingIterations", "MultiObjNsiftingPhase1Iterations", "MultiObjNdegenerateIterations",
    "MultiObjNiterations", "MultiObjNphase1Iterations", "MultiObjNprimalPushes", "MultiObjNprimalExchanges",
    "MultiObjNdualPushes", "MultiObjNdualExchanges", "MultiObjObjValue", "MultiObjBestObjValue", "MultiObjNnodes",
    "MultiObjPriority", "MultiObjMethod", "MultiObjNnodesLeft"};
const int kMultiObjInfoKinds[] = {0, 0, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 2, 0, 0, 2};

// A constraint whose bounds a script may read and change: a range or a forall range.
QorConstraintI* editableConstraint(QorKalScriptSuperClass* cls, const QijHSymbolPtr& name, const QijHValuePtr& v) {
  QorExtractableI* x = QorKalScriptExtractableOf(cls, v, QorKalScriptSuperClass::CLASS_QorConstraint);
  if (x && (x->isType(QorRangeI::GetTypeInfo()) || x->isType(QorForAllRangeI::GetTypeInfo())))
    return static_cast<QorConstraintI*>(x);
  QorKalScriptReturnError(cls->getVM(), QorKalMessages::SCRIPTING_INVALID_METHOD_OR_PROPERTY_CONTEXT,
                          name->getName());
  return nullptr;
}

// New bounds of a range or forall range (null keeps that side); a range
// whose bounds do not change sends no change.
void setEditableBounds(QorConstraintI* ct, const double* lb, const double* ub) {
  if (ct->isType(QorRangeI::GetTypeInfo())) {
    auto* r = static_cast<QorRangeI*>(ct);
    double l = lb ? *lb : r->getLB(), u = ub ? *ub : r->getUB();
    if (l != r->getLB() || u != r->getUB()) r->setBounds(l, u);
    return;
  }
  auto* r = static_cast<QorForAllRangeI*>(ct);
  if (lb) r->setLb(*lb);
  if (ub) r->setUb(*ub);
}

// Numbers of a script array or of a language array, in order; false when
// the value is neither or holds something else.
bool numbersOf(QorKalScriptSuperClass* cls, const QijHValuePtr& value, QorNumArray out) {
  return eachItem(
      cls, value,
      [&](const QorKalObject& v) {
        if (v.getType() == QorObjectBase::Int) out.add((double)v.getInt());
        else if (v.getType() == QorObjectBase::Num) out.add(v.getNum());
        else return false;
        return true;
      },
      [&](const QijHValuePtr& element) {
        double v = 0;
        if (cls->toCppDouble(element, v)) return false;
        out.add(v);
        return true;
      });
}

const char* const kEffortNames[] = {"MIPStartAuto", "MIPStartCheckFeas", "MIPStartSolveFixed", "MIPStartSolveMIP",
                                     "MIPStartRepair"};

// Branching directions by script name, from down (-1) to up (1).
const char* const kDirectionNames[] = {"BranchDown", "BranchGlobal", "BranchUp"};

bool directionOf(const char* text, int& dir) {
  for (int k = 0; k < 3; ++k)
    if (text && !std::strcmp(text, kDirectionNames[k])) {
      dir = k - 1;
      return true;
    }
  return false;
}

// Makes the variables known to the solver before a setting names them.
void extractIfNeeded(QorVoraxI* vorax, QorNumVarArray vars) {
  QorLPExtractorManager* manager = vorax->getExtractorManager();
  for (long k = 0; k < vars.getSize(); ++k) {
    QorNumVarI* v = vars.get(k);
    if (!v || manager->isExprExtracted(v)) continue;
    manager->setMaxId(v->getId());
    vorax->extract(v);
  }
}

}  // namespace

bool QorKalScriptNumbersOf(QorKalScriptSuperClass* cls, const QijHValuePtr& value, QorNumArray out) {
  return numbersOf(cls, value, out);
}

bool QorKalScriptObjectsOf(QorKalScriptSuperClass* cls, const QijHValuePtr& value, const char* className,
                           QorExtractableArray out) {
  return objectsOf(cls, value, className, out);
}

void QorKalScriptExtractIfNeeded(QorVoraxI* vorax, QorNumVarI* var) {
  QorEnv env(vorax->getEnv());
  QorNumVarArray one(env, 0);
  one.add(QorNumVar(var));
  try {
    extractIfNeeded(vorax, one);
  } catch (...) {
    one.end();
    throw;
  }
  one.end();
}

QorExtractableI* QorKalScriptExtractableOf(QorKalScriptSuperClass* cls, const QijHValuePtr& value,
                                           const char* className) {
  QijCppProxyClass* target = cls->getVM()->getCppProxyClass(className);
  QorKalScriptHProxy* proxy = QorKalScriptFactory::dynamic_cast_proxy(target, value);
  return proxy && proxy->getPointer() ? static_cast<QorExtractableI*>(proxy->getObject()) : nullptr;
}

QijStatus QorKalScriptVoraxClass::callMoreMembers(const QijHSymbolPtr& name, int index, void* object,
                                                  QorVoraxI* vorax, int argc, const QijHValuePtr* argv,
                                                  QijHValuePtr& result) {
  for (const Counter& c : kCounters)
    if (c.index == index) {
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      _vm->getNumber(c.read(vorax), result);
      return QIJ_STAT_OK;
    }
  switch (index) {
    case 64:  // isQC
    case 65:  // isQO
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      vorax->flush(1);
      result = _vm->getBoolean(index == 64 ? vorax->getVoraxNQCs() > 0 : vorax->hasQuadraticObjective() != 0);
      return QIJ_STAT_OK;
    case 44: {  // getAX
      if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
      QorExtractableI* ct = QorKalScriptExtractableOf(this, argv[0], CLASS_QorConstraint);
      if (!ct) return (QijStatus)QorKalScriptReturnError(_vm, QorKalMessages::SCRIPTING_INVALID_METHOD_OR_PROPERTY_CONTEXT,
                                                         name->getName());
      _vm->getNumber(vorax->getAX(ct), result);
      return QIJ_STAT_OK;
    }
    case 45: {  // getInfeasibility
      if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
      if (QorExtractableI* ct = QorKalScriptExtractableOf(this, argv[0], CLASS_QorConstraint);
          ct && ct->isType(QorConstraintI::GetTypeInfo())) {
        _vm->getNumber(vorax->getInfeasibility(static_cast<QorConstraintI*>(ct)), result);
        return QIJ_STAT_OK;
      }
      QorExtractableI* var = QorKalScriptExtractableOf(this, argv[0], CLASS_QorNumVar);
      if (!var) return (QijStatus)QorKalScriptReturnError(_vm, QorKalMessages::SCRIPTING_INVALID_METHOD_OR_PROPERTY_CONTEXT,
                                                          name->getName());
      int j = *vorax->getVarIndexOrException(var);
      double v = 0;
      if (int st = VRXLgetcolinfeas(vorax->getVoraxEnv(), vorax->getVoraxLP(), nullptr, &v, j, j)) vorax->vrxthrow(st);
      _vm->getNumber(v, result);
      return QIJ_STAT_OK;
    }
    case 74:    // getBoundSA
    case 75:    // getObjSA
    case 76:    // getRangeSA
    case 77:    // getRHSSA
    case 83:    // getReducedCosts
    case 97:    // getSlacks
    case 98: {  // getDuals
      // out arrays first, then the objects; getSlacks may name a pool solution
      int outs = index == 74 || index == 76 ? 4 : index >= 83 ? 1 : 2;
      if (checkArity(name, argc, outs + 1, index == 97 ? outs + 2 : outs + 1)) return QIJ_STAT_ERROR;
      int soln = -1;
      if (index == 97 && argc > outs + 1 && toCppInt(argv[outs + 1], soln)) return QIJ_STAT_ERROR;
      bool ofRows = index == 76 || index == 77 || index == 97 || index == 98;
      QorEnv env(vorax->getEnv());
      QorExtractableArray objects(env, 0);
      std::vector<QorNumArray> values;
      for (int k = 0; k < outs; ++k) values.emplace_back(env, 0);
      auto release = [&] {
        objects.end();
        for (QorNumArray& a : values) a.end();
      };
      if (!objectsOf(this, argv[outs], ofRows ? CLASS_QorConstraint : CLASS_QorNumVar, objects)) {
        release();
        return (QijStatus)QorKalScriptReturnError(_vm, QorKalMessages::SCRIPTING_INVALID_METHOD_OR_PROPERTY_CONTEXT,
                                                  name->getName());
      }
      try {
        switch (index) {
          case 74: vorax->getBoundSA(values[0], values[1], values[2], values[3], objects); break;
          case 75: vorax->getObjSA(values[0], values[1], objects); break;
          case 76: vorax->getRangeSA(values[0], values[1], values[2], values[3], objects); break;
          case 77: vorax->getRHSSA(values[0], values[1], objects); break;
          case 83: vorax->getReducedCosts(values[0], QorNumVarArray(objects.getImpl())); break;
          case 97: vorax->getSlacks(values[0], objects, soln); break;
          default: vorax->getDuals(values[0], objects); break;
        }
      } catch (...) {
        release();
        throw;
      }
      QijStatus s = QIJ_STAT_OK;
      for (int k = 0; k < outs && s == QIJ_STAT_OK; ++k) s = copyNumbers(this, name, values[k], argv[k]);
      release();
      return s;
    }
    case 89:    // getLb
    case 90: {  // getUb
      if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
      QorConstraintI* ct = editableConstraint(this, name, argv[0]);
      if (!ct) return QIJ_STAT_ERROR;
      double lb, ub;
      if (ct->isType(QorRangeI::GetTypeInfo())) {
        lb = static_cast<QorRangeI*>(ct)->getLB();
        ub = static_cast<QorRangeI*>(ct)->getUB();
      } else {
        vorax->getRowBounds(vorax->getConIndexOrException(ct), lb, ub);
      }
      _vm->getNumber(index == 89 ? lb : ub, result);
      return QIJ_STAT_OK;
    }
    case 91:    // setLb
    case 92:    // setUb
    case 93: {  // setBounds
      int want = index == 93 ? 3 : 2;
      if (checkArity(name, argc, want, want)) return QIJ_STAT_ERROR;
      QorConstraintI* ct = editableConstraint(this, name, argv[0]);
      if (!ct) return QIJ_STAT_ERROR;
      double a = 0, b = 0;
      if (toCppDouble(argv[1], a)) return QIJ_STAT_ERROR;
      if (index == 93 && toCppDouble(argv[2], b)) return QIJ_STAT_ERROR;
      setEditableBounds(ct, index == 92 ? nullptr : &a, index == 91 ? nullptr : index == 92 ? &a : &b);
      return QIJ_STAT_OK;
    }
    case 85:    // setArrayBounds
    case 86:    // setArrayLbs
    case 87: {  // setArrayUbs
      int want = index == 85 ? 3 : 2;
      if (checkArity(name, argc, want, want)) return QIJ_STAT_ERROR;
      QorEnv env(vorax->getEnv());
      QorExtractableArray cts(env, 0);
      QorNumArray first(env, 0), second(env, 0);
      auto release = [&] {
        cts.end();
        first.end();
        second.end();
      };
      bool ok = objectsOf(this, argv[0], CLASS_QorConstraint, cts) && numbersOf(this, argv[1], first) &&
                first.getSize() == cts.getSize() &&
                (index != 85 || (numbersOf(this, argv[2], second) && second.getSize() == cts.getSize()));
      for (long k = 0; ok && k < cts.getSize(); ++k)
        ok = cts[k] && (cts[k]->isType(QorRangeI::GetTypeInfo()) || cts[k]->isType(QorForAllRangeI::GetTypeInfo()));
      if (!ok) {
        release();
        return (QijStatus)QorKalScriptReturnError(_vm, QorKalMessages::SCRIPTING_INVALID_METHOD_OR_PROPERTY_CONTEXT,
                                                  name->getName());
      }
      try {
        for (long k = 0; k < cts.getSize(); ++k) {
          double a = first[k], b = index == 85 ? second[k] : 0;
          setEditableBounds(static_cast<QorConstraintI*>(cts[k]), index == 87 ? nullptr : &a,
                            index == 86 ? nullptr : index == 87 ? &a : &b);
        }
      } catch (...) {
        release();
        throw;
      }
      release();
      return QIJ_STAT_OK;
    }
    case 23:  // getSolvedTime
      if (!vorax->hasProperty(QorKalSolvedTimeProperty))
        return returnError(name, "getSolvedTime can be called only if vorax.solve was called from Javascript before.");
      _vm->getNumber(vorax->getNumProperty(QorKalSolvedTimeProperty), result);
      return QIJ_STAT_OK;
    case 94:  // getMultiObjNsolves
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      _vm->getNumber((double)vorax->getMultiObjNsolves(), result);
      return QIJ_STAT_OK;
    case 95: {  // getMultiObjInfo
      if (checkArity(name, argc, 2, 2)) return QIJ_STAT_ERROR;
      int sub = 0;
      char* what = nullptr;
      if (toCppInt(argv[1], sub) || toCppString(argv[0], what)) return QIJ_STAT_ERROR;
      int code = -1;
      for (int k = 0; k < 20; ++k)
        if (what && !std::strcmp(what, kMultiObjInfoNames[k])) code = k;
      if (code < 0)
        return (QijStatus)QorKalScriptReturnError(_vm, QorKalMessages::SCRIPTING_INVALID_METHOD_OR_PROPERTY_CONTEXT,
                                                  what ? what : "");
      double v;
      switch (kMultiObjInfoKinds[code]) {
        case 0: v = vorax->getMultiObjInfo(static_cast<QorVorax::MultiObjIntInfo>(code), sub); break;
        case 1: v = vorax->getMultiObjInfo(static_cast<QorVorax::MultiObjNumInfo>(code), sub); break;
        default: v = sat(vorax->getMultiObjInfo(static_cast<QorVorax::MultiObjInt64Info>(code), sub)); break;
      }
      _vm->getNumber(v, result);
      return QIJ_STAT_OK;
    }
    case 43:  // freePresolve
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      vorax->freePresolve();
      return QIJ_STAT_OK;
    case 73:    // dualFarkas
    case 96:    // getRay
    case 80:    // qpIndefCertificate
    case 82: {  // getInfeasibilities
      if (checkArity(name, argc, 2, 2)) return QIJ_STAT_ERROR;
      QorKalScriptFactory* factory = innerOf(object)->factory;
      QorEnv env(vorax->getEnv());
      QorExtractableArray objects(env, 0);
      QorNumArray values(env, 0);
      auto release = [&] {
        objects.end();
        values.end();
      };
      int varsAt = index == 80 ? 0 : 1;
      if ((index == 80 || index == 82) && !objectsOf(this, argv[varsAt], CLASS_QorNumVar, objects)) {
        release();
        return (QijStatus)QorKalScriptReturnError(_vm, QorKalMessages::SCRIPTING_INVALID_METHOD_OR_PROPERTY_CONTEXT,
                                                  name->getName());
      }
      double proof = 0;
      try {
        switch (index) {
          case 73: proof = vorax->dualFarkas(objects, values); break;
          case 96: vorax->getRay(values, QorNumVarArray(objects.getImpl())); break;
          case 80: vorax->qpIndefCertificate(objects, values); break;
          default: vorax->getInfeasibilities(values, QorNumVarArray(objects.getImpl())); break;
        }
      } catch (...) {
        release();
        throw;
      }
      QijStatus st = QIJ_STAT_OK;
      if (index == 96) {
        // either output may be null: the ray is computed all the same
        const QijHValuePtr& v = argv[0];
        const QijHValuePtr& x = argv[1];
        if (v->getType() != QIJ_TYPE_NULL && v->getType() != QIJ_TYPE_ARRAY)
          st = returnError(name, "Array argument expected for 'values'");
        else if (v->getType() == QIJ_TYPE_ARRAY)
          st = copyNumbers(this, name, values, v);
        if (st == QIJ_STAT_OK && x->getType() != QIJ_TYPE_NULL) {
          if (x->getType() != QIJ_TYPE_ARRAY) st = returnError(name, "Array argument expected for 'variables'");
          else st = copyObjects(this, name, factory, objects, x);
        }
      } else if (index == 73) {
        st = copyObjects(this, name, factory, objects, argv[0]);
        if (st == QIJ_STAT_OK) st = copyNumbers(this, name, values, argv[1]);
        if (st == QIJ_STAT_OK) _vm->getNumber(proof, result);
      } else {
        st = copyNumbers(this, name, values, argv[index == 80 ? 1 : 0]);
      }
      release();
      return st;
    }
    case 71: {  // basicPresolve
      // the variables alone, or with the four output arrays
      if (checkArity(name, argc, 1, 5)) return QIJ_STAT_ERROR;
      if (argc != 1 && argc != 5) return (QijStatus)checkArity(name, argc, 5, 5);
      QorEnv env(vorax->getEnv());
      QorExtractableArray vars(env, 0), ranges;
      QorNumArray lower, upper;
      QorBoolArray redundant;
      if (argc == 5) {
        ranges = QorExtractableArray(env, 0);
        lower = QorNumArray(env, 0);
        upper = QorNumArray(env, 0);
        redundant = QorBoolArray(env, 0);
      }
      auto release = [&] {
        vars.end();
        if (argc == 5) {
          ranges.end();
          lower.end();
          upper.end();
          redundant.end();
        }
      };
      if (!objectsOf(this, argv[0], CLASS_QorNumVar, vars) ||
          (argc == 5 && !objectsOf(this, argv[3], CLASS_QorConstraint, ranges))) {
        release();
        return (QijStatus)QorKalScriptReturnError(_vm, QorKalMessages::SCRIPTING_INVALID_METHOD_OR_PROPERTY_CONTEXT,
                                                  name->getName());
      }
      try {
        vorax->basicPresolve(QorNumVarArray(vars.getImpl()), lower, upper, ranges, redundant);
      } catch (...) {
        release();
        throw;
      }
      QijStatus st = QIJ_STAT_OK;
      if (argc == 5) {
        // the results go back into the script's arrays
        QorNumArray flags(env, 0);
        for (long k = 0; k < redundant.getSize(); ++k) flags.add((double)redundant[k]);
        st = copyNumbers(this, name, lower, argv[1]);
        if (st == QIJ_STAT_OK) st = copyNumbers(this, name, upper, argv[2]);
        if (st == QIJ_STAT_OK) st = copyNumbers(this, name, flags, argv[4]);
        flags.end();
      }
      release();
      result = _vm->_null;
      return st;
    }
    case 31: {  // conversion
      if (checkArity(name, argc, 2, 3)) return QIJ_STAT_ERROR;
      QorExtractableI* var = QorKalScriptExtractableOf(this, argv[0], CLASS_QorNumVar);
      if (!var)
        return (QijStatus)QorKalScriptReturnError(_vm, QorKalMessages::SCRIPTING_INVALID_METHOD_OR_PROPERTY_CONTEXT,
                                                  name->getName());
      char* text = nullptr;
      if (toCppString(argv[1], text)) return QIJ_STAT_ERROR;
      QorNumVarType type = text && !std::strcmp(text, "QORINT")    ? QORINT
                           : text && !std::strcmp(text, "QORBOOL") ? QORBOOL
                                                                   : QORFLOAT;
      char* conversionName = nullptr;
      if (argc == 3 && toCppString(argv[2], conversionName)) return QIJ_STAT_ERROR;
      QorEnv env(vorax->getEnv());
      QorModelI* model = vorax->getModel();
      if (!model) throw QorWrongUsage("conversion: the solver has no model");
      QorModel(model).add(QorConversion(env, QorNumVar(static_cast<QorNumVarI*>(var)), type, conversionName));
      return QIJ_STAT_OK;
    }
    case 0:     // setPriority
    case 1:     // getPriority
    case 2:     // setDirection
    case 3:     // getDirection
    case 39:    // delDirection
    case 40: {  // delPriority
      int want = index == 0 || index == 2 ? 2 : 1;
      if (checkArity(name, argc, want, want)) return QIJ_STAT_ERROR;
      QorExtractableI* x = QorKalScriptExtractableOf(this, argv[0], CLASS_QorNumVar);
      if (!x) return (QijStatus)QorKalScriptReturnError(_vm, QorKalMessages::SCRIPTING_INVALID_METHOD_OR_PROPERTY_CONTEXT,
                                                        name->getName());
      auto* var = static_cast<QorNumVarI*>(x);
      QorEnv env(vorax->getEnv());
      QorNumVarArray one(env, 0);
      one.add(QorNumVar(var));
      auto release = [&] { one.end(); };
      int dir = 0;
      if (index == 2) {
        char* text = nullptr;
        if (toCppString(argv[1], text)) {
          release();
          return QIJ_STAT_ERROR;
        }
        if (!directionOf(text, dir)) {
          release();
          return QIJ_STAT_NOT_FOUND;
        }
      }
      double priority = 0;
      if (index == 0 && toCppDouble(argv[1], priority)) {
        release();
        return QIJ_STAT_ERROR;
      }
      try {
        if (index <= 3) extractIfNeeded(vorax, one);
      } catch (...) {
        release();
        throw;
      }
      release();
      switch (index) {
        case 0: vorax->setPriority(var, priority); result = _vm->_null; return QIJ_STAT_OK;
        case 1: _vm->getNumber(vorax->getPriority(var), result); return QIJ_STAT_OK;
        case 2: vorax->setDirection(var, static_cast<QorVorax::BranchDirection>(dir)); result = _vm->_null; return QIJ_STAT_OK;
        case 3: {
          int d = vorax->getDirection(var);
          if (d < -1 || d > 1) return QIJ_STAT_NOT_FOUND;
          result = new QijHString(_vm, kDirectionNames[d + 1]);
          return QIJ_STAT_OK;
        }
        case 39: vorax->delDirection(var); result = _vm->_null; return QIJ_STAT_OK;
        default: vorax->delPriority(var); result = _vm->_null; return QIJ_STAT_OK;
      }
    }
    case 72:    // delDirections
    case 84:    // delPriorities
    case 78:    // getPriorities
    case 79:    // protectVariables
    case 81: {  // setPriorities
      int want = index == 78 || index == 81 ? 2 : 1;
      if (checkArity(name, argc, want, want)) return QIJ_STAT_ERROR;
      int varsAt = index == 78 ? 1 : 0;
      QorEnv env(vorax->getEnv());
      QorExtractableArray objects(env, 0);
      QorNumArray numbers(env, 0);
      auto release = [&] {
        objects.end();
        numbers.end();
      };
      if (!objectsOf(this, argv[varsAt], CLASS_QorNumVar, objects) ||
          (index == 81 && (!numbersOf(this, argv[1], numbers) || numbers.getSize() != objects.getSize()))) {
        release();
        return (QijStatus)QorKalScriptReturnError(_vm, QorKalMessages::SCRIPTING_INVALID_METHOD_OR_PROPERTY_CONTEXT,
                                                  name->getName());
      }
      QijStatus st = QIJ_STAT_OK;
      try {
        QorNumVarArray vars(objects.getImpl());
        if (index == 78 || index == 81) extractIfNeeded(vorax, vars);
        switch (index) {
          case 72: vorax->delDirections(vars); break;
          case 84: vorax->delPriorities(vars); break;
          case 79: vorax->protectVariables(vars); break;
          case 81: vorax->setPriorities(vars, numbers); break;
          default:
            vorax->getPriorities(vars, numbers);
            st = copyNumbers(this, name, numbers, argv[0]);
            break;
        }
      } catch (...) {
        release();
        throw;
      }
      release();
      if (index != 78) result = _vm->_null;
      return st;
    }
    case 32:    // addCut
    case 34:    // addLazyConstraint
    case 35:    // addUserCut
    case 33:    // addCuts
    case 36:    // addUserCuts
    case 70: {  // addLazyConstraints
      if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
      bool user = index == 35 || index == 36;
      bool single = index == 32 || index == 34 || index == 35;
      QorEnv env(vorax->getEnv());
      QorConstraintArray cuts(env, 0);
      bool ok;
      if (single) {
        QorExtractableI* c = QorKalScriptExtractableOf(this, argv[0], CLASS_QorConstraint);
        ok = c != nullptr;
        if (ok) cuts.add(QorExtractable(c));
      } else {
        ok = objectsOf(this, argv[0], CLASS_QorConstraint, cuts);
      }
      if (!ok) {
        cuts.end();
        return (QijStatus)QorKalScriptReturnError(_vm, QorKalMessages::SCRIPTING_INVALID_METHOD_OR_PROPERTY_CONTEXT,
                                                  name->getName());
      }
      try {
        if (user) vorax->addUserCuts(cuts);
        else vorax->addLazyConstraints(cuts);
      } catch (...) {
        cuts.end();
        throw;
      }
      cuts.end();
      result = _vm->_null;
      return QIJ_STAT_OK;
    }
    case 37:    // clearLazyConstraints
    case 88:    // clearCuts
    case 38:    // clearUserCuts
      if (checkArity(name, argc, 0, 0)) return QIJ_STAT_ERROR;
      if (index == 38) vorax->clearUserCuts();
      else vorax->clearLazyConstraints();
      return QIJ_STAT_OK;
    case 41:    // delSolnPoolSoln
    case 42: {  // delSolnPoolSolns
      int want = index == 41 ? 1 : 2;
      if (checkArity(name, argc, want, want)) return QIJ_STAT_ERROR;
      int begin = 0, end = 0;
      if (toCppInt(argv[0], begin)) return QIJ_STAT_ERROR;
      end = begin;
      if (index == 42 && toCppInt(argv[1], end)) return QIJ_STAT_ERROR;
      vorax->delSolnPoolSolns(begin, end);
      result = _vm->_null;
      return QIJ_STAT_OK;
    }
    case 24:    // addMIPStart
    case 25: {  // changeMIPStart
      bool add = index == 24;
      if (checkArity(name, argc, add ? 0 : 3, 4)) return QIJ_STAT_ERROR;
      int at = 0, first = add ? 0 : 1;
      if (!add && toCppInt(argv[0], at)) return QIJ_STAT_ERROR;
      QorEnv env(vorax->getEnv());
      QorExtractableArray objects(env, 0);
      QorNumArray values(env, 0);
      auto release = [&] {
        objects.end();
        values.end();
      };
      auto bad = [&] {
        release();
        return (QijStatus)QorKalScriptReturnError(_vm, QorKalMessages::SCRIPTING_INVALID_METHOD_OR_PROPERTY_CONTEXT,
                                                  name->getName());
      };
      if (argc > first && !objectsOf(this, argv[first], CLASS_QorNumVar, objects)) return bad();
      if (argc > first + 1 && !numbersOf(this, argv[first + 1], values)) return bad();
      QorVorax::MIPStartEffort effort = QorVorax::MIPStartAuto;
      bool withEffort = argc > first + 2;
      if (withEffort) {
        char* text = nullptr;
        if (toCppString(argv[first + 2], text)) {
          release();
          return QIJ_STAT_ERROR;
        }
        int found = -1;
        for (int k = 0; k < 5; ++k)
          if (text && !std::strcmp(text, kEffortNames[k])) found = k;
        if (found < 0) {
          release();
          return QIJ_STAT_NOT_FOUND;
        }
        effort = static_cast<QorVorax::MIPStartEffort>(found);
      }
      char* startName = nullptr;
      if (add && argc > 3 && toCppString(argv[3], startName)) {
        release();
        return QIJ_STAT_ERROR;
      }
      long made = 0;
      try {
        QorNumVarArray vars(objects.getImpl());
        extractIfNeeded(vorax, vars);
        if (add) {
          if (argc >= 2 && vars.getSize() != values.getSize())
            throw QorWrongUsage("addMIPStart: arrays with diffferent sizes");
          made = vorax->addMIPStart(vars, values, effort, startName);
        } else if (withEffort) {
          vorax->changeMIPStart(at, vars, values, effort);
        } else {
          vorax->changeMIPStart(at, vars, values);
        }
      } catch (...) {
        release();
        throw;
      }
      release();
      if (add) _vm->getNumber((double)made, result);
      return QIJ_STAT_OK;
    }
    case 26: {  // deleteMIPStarts
      if (checkArity(name, argc, 1, 2)) return QIJ_STAT_ERROR;
      int first = 0, count = 1;
      if (toCppInt(argv[0], first) || (argc == 2 && toCppInt(argv[1], count))) return QIJ_STAT_ERROR;
      vorax->deleteMIPStarts(first, count);
      return QIJ_STAT_OK;
    }
    case 28: {  // getMIPStart
      if (checkArity(name, argc, 1, 4)) return QIJ_STAT_ERROR;
      int at = 0;
      if (toCppInt(argv[0], at)) return QIJ_STAT_ERROR;
      QorEnv env(vorax->getEnv());
      QorExtractableArray objects(env, 0);
      QorNumArray values(env, 0);
      QorBoolArray flags(env, 0);
      auto release = [&] {
        objects.end();
        values.end();
        flags.end();
      };
      if (argc > 1 && !objectsOf(this, argv[1], CLASS_QorNumVar, objects)) {
        release();
        return (QijStatus)QorKalScriptReturnError(_vm, QorKalMessages::SCRIPTING_INVALID_METHOD_OR_PROPERTY_CONTEXT,
                                                  name->getName());
      }
      long n = objects.getSize();
      // out arrays: a script array receives, null asks for nothing
      QijHArray* outs[2] = {nullptr, nullptr};
      const char* what[2] = {"Array argument expected for 'values'", "Array argument expected for 'isset'"};
      for (int k = 0; k < 2 && n > 0; ++k) {
        if (argc <= 2 + k) continue;
        const QijHValuePtr& v = argv[2 + k];
        if (v->getType() == QIJ_TYPE_ARRAY) {
          outs[k] = static_cast<QijHArray*>(v.get());
          outs[k]->setLength(0);
        } else if (v->getType() != QIJ_TYPE_NULL) {
          release();
          return returnError(name, what[k]);
        }
      }
      QorVorax::MIPStartEffort effort;
      try {
        effort = vorax->getMIPStart(at, QorNumVarArray(objects.getImpl()), values, flags);
      } catch (...) {
        release();
        throw;
      }
      if (outs[0]) {
        outs[0]->setLength((unsigned)n);
        for (long i = 0; i < n; ++i) {
          QijHValuePtr v;
          _vm->getNumber(values[i], v);
          outs[0]->setElement((unsigned)i, v);
        }
      }
      if (outs[1]) {
        outs[1]->setLength((unsigned)n);
        for (long i = 0; i < n; ++i) outs[1]->setElement((unsigned)i, _vm->getBoolean(flags[i] != 0));
      }
      release();
      if (effort < 0 || effort > 4) return QIJ_STAT_NOT_FOUND;
      result = new QijHString(_vm, kEffortNames[effort]);
      return QIJ_STAT_OK;
    }
    case 29: {  // getMIPStartName
      if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
      int at = 0;
      if (toCppInt(argv[0], at)) return QIJ_STAT_ERROR;
      const char* text = vorax->getMIPStartName(at);
      if (!text) {
        result = _vm->_null;
        return QIJ_STAT_OK;
      }
      result = new QijHString(_vm, text);
      return QIJ_STAT_OK;
    }
    case 30: {  // getMIPStartIndex
      if (checkArity(name, argc, 1, 1)) return QIJ_STAT_ERROR;
      char* text = nullptr;
      if (toCppString(argv[0], text)) return QIJ_STAT_ERROR;
      _vm->getNumber((double)vorax->getMIPStartIndex(text), result);
      return QIJ_STAT_OK;
    }
    case 13:    // addDiversityFilter
    case 14: {  // addRangeFilter
      // cutoffs, variables, weights, [reference values], [name]
      int fixed = index == 13 ? 5 : 4;
      if (checkArity(name, argc, fixed, fixed + 1)) return QIJ_STAT_ERROR;
      double lower = 0, upper = 0;
      if (toCppDouble(argv[0], lower) || toCppDouble(argv[1], upper)) return QIJ_STAT_ERROR;
      char* text = nullptr;
      if (argc > fixed && toCppString(argv[fixed], text)) return QIJ_STAT_ERROR;
      QorEnv env(vorax->getEnv());
      QorExtractableArray objects(env, 0);
      QorNumArray weights(env, 0), refs(env, 0);
      auto release = [&] {
        objects.end();
        weights.end();
        refs.end();
      };
      if (!objectsOf(this, argv[2], CLASS_QorNumVar, objects) || !numbersOf(this, argv[3], weights) ||
          (index == 13 && !numbersOf(this, argv[4], refs)) || weights.getSize() != objects.getSize() ||
          (index == 13 && refs.getSize() != objects.getSize())) {
        release();
        return (QijStatus)QorKalScriptReturnError(_vm, QorKalMessages::SCRIPTING_INVALID_METHOD_OR_PROPERTY_CONTEXT,
                                                  name->getName());
      }
      try {
        QorNumVarArray vars(objects.getImpl());
        extractIfNeeded(vorax, vars);
        if (index == 13) vorax->addDiversityFilter(lower, upper, vars, weights, refs, text);
        else vorax->addRangeFilter(lower, upper, vars, weights, text);
      } catch (...) {
        release();
        throw;
      }
      release();
      return QIJ_STAT_OK;
    }
    default:
      return (QijStatus)QorKalScriptNotAvailable(_vm, name);
  }
}

namespace {

// The model object an annotation is read or set on: a variable, a constraint or the objective.
QorExtractableI* annotatedObject(QorKalScriptSuperClass* cls, const QijHValuePtr& value) {
  for (const char* className : {QorKalScriptSuperClass::CLASS_QorNumVar, QorKalScriptSuperClass::CLASS_QorConstraint,
                                QorKalScriptSuperClass::CLASS_QorObjective})
    if (QorExtractableI* x = QorKalScriptExtractableOf(cls, value, className)) return x;
  throw QorWrongUsage("Need a variable or a constraint");
}

}  // namespace

QijStatus QorKalScriptMainVoraxClass::callAnnotationMember(const QijHSymbolPtr& name, int index, QorVoraxI* vorax,
                                                           int argc, const QijHValuePtr* argv, QijHValuePtr& result) {
  // even indexes name num annotations, odd ones long annotations
  bool num = index == 20 || index == 22 || index == 24 || index == 28 || index == 33 || index == 35;
  int want = index <= 21 || index == 24 || index == 25 ? 1 : index <= 23 || index == 33 || index == 34 ? 2 : 3;
  if (checkArity(name, argc, want, want)) return QIJ_STAT_ERROR;
  char* text = nullptr;
  if (toCppString(argv[0], text)) return QIJ_STAT_ERROR;
  if (index == 24 || index == 25) {
    result = _vm->getBoolean(num ? vorax->hasNumAnnotation(text) : vorax->hasLongAnnotation(text));
    return QIJ_STAT_OK;
  }
  QorVorax::NumAnnotation numAnn = num ? vorax->findNumAnnotation(text) : QorVorax::NumAnnotation();
  QorVorax::LongAnnotation longAnn = num ? QorVorax::LongAnnotation() : vorax->findLongAnnotation(text);
  if (!numAnn.getImpl() && !longAnn.getImpl()) throw QorWrongUsage("Use a valid annotation");
  auto extracted = [&](QorExtractableI* x) {
    if (x->isType(QorNumVarI::GetTypeInfo())) QorKalScriptExtractIfNeeded(vorax, static_cast<QorNumVarI*>(x));
    return x;
  };
  switch (index) {
    case 20:
    case 21:
      if (num) vorax->delAnnotation(numAnn);
      else vorax->delAnnotation(longAnn);
      return QIJ_STAT_OK;
    case 22:
    case 23: {
      QorExtractableI* x = annotatedObject(this, argv[1]);
      double v = num ? vorax->getAnnotation(numAnn, x) : (double)(int)vorax->getAnnotation(longAnn, x);
      _vm->getNumber(v, result);
      return QIJ_STAT_OK;
    }
    case 28:
    case 29: {
      double v = 0;
      int iv = 0;
      if (num ? toCppDouble(argv[2], v) : toCppInt(argv[2], iv)) return QIJ_STAT_ERROR;
      QorExtractableI* x = extracted(annotatedObject(this, argv[1]));
      if (num) vorax->setAnnotation(numAnn, x, v);
      else vorax->setAnnotation(longAnn, x, (long long)iv);
      return QIJ_STAT_OK;
    }
    default: {  // the array forms
      QorEnv env(vorax->getEnv());
      QorExtractableArray objects(env, 0);
      QorNumArray values(env, 0);
      QorIntArray longs(env, 0);
      auto release = [&] {
        objects.end();
        values.end();
        longs.end();
      };
      bool ok = eachItem(
          this, argv[1],
          [&](const QorKalObject& v) {
            auto* x = static_cast<QorExtractableI*>(v.getPointer());
            if (x) objects.add(QorExtractable(x));
            return x != nullptr;
          },
          [&](const QijHValuePtr& element) {
            objects.add(QorExtractable(annotatedObject(this, element)));
            return true;
          });
      bool setting = index == 35 || index == 36;
      if (ok && setting) ok = numbersOf(this, argv[2], values) && values.getSize() == objects.getSize();
      if (!ok) {
        release();
        return (QijStatus)QorKalScriptReturnError(_vm, QorKalMessages::SCRIPTING_INVALID_METHOD_OR_PROPERTY_CONTEXT,
                                                  name->getName());
      }
      QijStatus st = QIJ_STAT_OK;
      try {
        for (long k = 0; k < objects.getSize(); ++k) extracted(objects[k]);
        if (setting) {
          if (num) {
            vorax->setAnnotation(numAnn, objects, values);
          } else {
            for (long k = 0; k < values.getSize(); ++k) longs.add((long)(int)values[k]);
            vorax->setAnnotation(longAnn, objects, longs);
          }
        } else {
          if (num) vorax->getAnnotation(numAnn, objects, values);
          else {
            vorax->getAnnotation(longAnn, objects, longs);
            for (long k = 0; k < longs.getSize(); ++k) values.add((double)(int)longs[k]);
          }
          auto* array = new QijHArray(_vm, 0, 1.5);
          result = array;
          st = copyNumbers(this, name, values, result);
        }
      } catch (...) {
        release();
        throw;
      }
      release();
      return st;
    }
  }
}

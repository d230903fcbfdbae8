// Signatures of the data objects: constants, truth values, variables, array
// literals, tuple sets, mutable expressions, black boxes and annotations.
#include <cmath>

#include "engine/model/catalog/catalog.h"
#include "engine/model/catalog/eval_float.h"
#include "engine/model/catalog/number_writer.h"
#include "engine/model/catalog/reader_base.h"
#include "engine/model/catalog/signature_table.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/nodes.h"
#include "engine/model/var_nodes.h"

namespace {

// Data objects are well formed once built, unless a class says otherwise.
class DataSignature : public QacLaSignature {
 public:
  using QacLaSignature::QacLaSignature;
  bool doCheckObject(const QacLaObject*) const override { return true; }
};

// The calls without arguments write no argument.
class NoArgumentSignature : public DataSignature {
 public:
  using DataSignature::DataSignature;
  QacLaParamList* getParameters(QacAllocator*, const QacLaObject*) const override { return new QacLaParamList; }
};

// The node arrays and the tuple set write one argument per child.
class ChildListSignature : public DataSignature {
 public:
  using DataSignature::DataSignature;
  QacLaParamList* getParameters(QacAllocator* allocator, const QacLaObject* node) const override {
    return QacLaCatalog::getObjectParameters(allocator, node);
  }
};

template <bool Integral>
class ConstantSignature final : public DataSignature {
 public:
  using DataSignature::DataSignature;
  QacLaObject* constructObject(const QacLaLocation&, QacLaModelReaderBase* reader,
                               QacLaParamList* args) const override {
    double v = (*args)[0].getNumber();
    return reader->getModel()->createConstant(Integral ? std::trunc(v) : v);
  }
  QacLaParamList* getParameters(QacAllocator*, const QacLaObject* node) const override {
    QacLaParamList* list = new QacLaParamList;
    double v = 0;
    QacLaConstantValue(node, v);
    list->append(QacLaParameter::number(v));
    return list;
  }
  void evaluate(const QacLaObject* node, QacLaModelEvaluator* evaluator) const override {
    QacLaEvalConstant(node, evaluator);
  }
};

template <bool Value>
class TruthSignature final : public NoArgumentSignature {
 public:
  using NoArgumentSignature::NoArgumentSignature;
  QacLaObject* constructObject(const QacLaLocation&, QacLaModelReaderBase* reader, QacLaParamList*) const override {
    return Value ? reader->getModel()->createTrue() : reader->getModel()->createFalse();
  }
  void evaluate(const QacLaObject* node, QacLaModelEvaluator* evaluator) const override {
    QacLaEvalTruth(node, evaluator, Value);
  }
};

template <QacLaCatalog::IntVarKind Kind>
class IntVarSignature final : public DataSignature {
 public:
  using DataSignature::DataSignature;
  QacLaObject* constructObject(const QacLaLocation& location, QacLaModelReaderBase* reader,
                               QacLaParamList* args) const override {
    return QacLaCatalog::createIntVar(reader->getModel(), Kind, name, location, args);
  }
  QacLaParamList* getParameters(QacAllocator* allocator, const QacLaObject* node) const override {
    return QacLaCatalog::getIntVarParameters(allocator, node);
  }
  void evaluate(const QacLaObject* node, QacLaModelEvaluator* evaluator) const override {
    QacLaEvalIntVar(node, evaluator);
  }
};

template <bool Persistent>
class FloatVarSignature final : public DataSignature {
 public:
  using DataSignature::DataSignature;
  QacLaObject* constructObject(const QacLaLocation&, QacLaModelReaderBase* reader,
                               QacLaParamList* args) const override {
    double lo = (*args)[0].getNumber(), hi = (*args)[1].getNumber();
    QacLaModel* model = reader->getModel();
    return Persistent ? model->createPersistentFloatVar(lo, hi) : model->createFloatVar(lo, hi);
  }
  QacLaParamList* getParameters(QacAllocator*, const QacLaObject* node) const override {
    QacLaParamList* list = new QacLaParamList;
    if (node->isType(QacLaType::FloatVar)) {
      const QacLaFloatVar* var = static_cast<const QacLaFloatVar*>(node);
      list->append(QacLaParameter::number(var->getLB()));
      list->append(QacLaParameter::number(var->getUB()));
    }
    return list;
  }
  void evaluate(const QacLaObject* node, QacLaModelEvaluator* evaluator) const override {
    QacLaEvalFloatVar(node, evaluator);
  }
};

class IntArraySignature final : public DataSignature {
 public:
  using DataSignature::DataSignature;
  QacLaObject* constructObject(const QacLaLocation&, QacLaModelReaderBase* reader,
                               QacLaParamList* args) const override {
    QacLaModel* model = reader->getModel();
    uint64_t n = 0;
    int64_t* values = args->getAsIntArray(model, "intArray", n);
    if (!values) return nullptr;
    QacLaObject* array = model->createIntArray(long(n), reinterpret_cast<const long*>(values));
    delete[] values;
    return array;
  }
  QacLaParamList* getParameters(QacAllocator*, const QacLaObject* node) const override {
    QacLaParamList* list = new QacLaParamList;
    if (node->isType(QacLaType::IntArray)) {
      const QacLaIntArray* a = static_cast<const QacLaIntArray*>(node);
      list->readArray(reinterpret_cast<const int64_t*>(a->getValues()), a->getSize());
    }
    return list;
  }
};

class FloatArraySignature final : public DataSignature {
 public:
  using DataSignature::DataSignature;
  QacLaObject* constructObject(const QacLaLocation&, QacLaModelReaderBase* reader,
                               QacLaParamList* args) const override {
    QacLaModel* model = reader->getModel();
    double* values = args->getAsFloatArray(model);
    if (!values) return nullptr;
    QacLaObject* array = model->createFloatArray(long(args->getCount()), values);
    delete[] values;
    return array;
  }
  QacLaParamList* getParameters(QacAllocator*, const QacLaObject* node) const override {
    QacLaParamList* list = new QacLaParamList;
    if (node->isType(QacLaType::FloatArray)) {
      const QacLaFloatArray* a = static_cast<const QacLaFloatArray*>(node);
      list->readFloatArray(a->getValues(), a->getSize());
    }
    return list;
  }
};

using ArrayBuilder = QacLaObject* (*)(QacLaModel* model, long n, QacLaObject* const* nodes);

// A bracket literal of nodes of the element flavor, built by Build.
template <ArrayBuilder Build>
class NodeArraySignature final : public ChildListSignature {
 public:
  using ChildListSignature::ChildListSignature;
  QacLaObject* constructObject(const QacLaLocation&, QacLaModelReaderBase* reader,
                               QacLaParamList* args) const override {
    QacLaObject** nodes = reader->getAsFlavoredArray(args, QacLaFlavor(elementFlavor), name);
    if (!nodes) return nullptr;
    QacLaObject* array = Build(reader->getModel(), long(args->getCount()), nodes);
    delete[] nodes;
    return array;
  }
};

QacLaObject* buildTupleSet(QacLaModel* m, long n, QacLaObject* const* a) { return m->createTupleSet(n, a); }
QacLaObject* buildBoolExprs(QacLaModel* m, long n, QacLaObject* const* a) { return m->createBoolExprArray(n, a); }
QacLaObject* buildIntExprs(QacLaModel* m, long n, QacLaObject* const* a) { return m->createIntExprArray(n, a); }
QacLaObject* buildFloatExprs(QacLaModel* m, long n, QacLaObject* const* a) { return m->createFloatExprArray(n, a); }
QacLaObject* buildVarSelectors(QacLaModel* m, long n, QacLaObject* const* a) {
  return m->createIntVarSelectorArray(n, a);
}
QacLaObject* buildCumulExprs(QacLaModel* m, long n, QacLaObject* const* a) {
  return m->createFlavoredObjectArray(n, a, QacLaFlavor::CumulExprArray);
}
QacLaObject* buildValueSelectors(QacLaModel* m, long n, QacLaObject* const* a) {
  return m->createIntValueSelectorArray(n, a);
}

// blackbox(...) and customConstraint(...) never come from a file.
class RefusedInFileSignature final : public ChildListSignature {
 public:
  using ChildListSignature::ChildListSignature;
  QacLaObject* constructObject(const QacLaLocation& location, QacLaModelReaderBase* reader,
                               QacLaParamList*) const override {
    reader->getErrorReporter()->errorCustomConstraintInFile(location);
    return nullptr;
  }
};

// eval(blackbox, int index): one output of a black box.
class BlackboxExprSignature final : public QacLaSignature {
 public:
  using QacLaSignature::QacLaSignature;
  bool doCheckObject(const QacLaObject* node) const override {
    const QacLaObject* box = node->getNbChildren() ? node->getChild(0) : nullptr;
    if (box && box->isKindOf(QacLaFlavor::Blackbox)) return true;
    errorCantConvertChild(node->getModel()->getErrorReporter(), box, 1, QacLaFlavor::Blackbox);
    return false;
  }
  QacLaObject* constructObject(const QacLaLocation&, QacLaModelReaderBase* reader,
                               QacLaParamList* args) const override {
    QacLaObject* box = reader->getAsObject((*args)[0]);
    return reader->getModel()->createBlackboxExpr(box, long(std::trunc((*args)[1].getNumber())));
  }
  QacLaParamList* getParameters(QacAllocator*, const QacLaObject* node) const override {
    QacLaParamList* list = new QacLaParamList;
    if (node->isType(QacLaType::BlackboxExpr)) {
      const QacLaBlackboxExpr* e = static_cast<const QacLaBlackboxExpr*>(node);
      list->append(QacLaParameter::node(e->getChild(0)));
      list->append(QacLaParameter::number(double(e->getField(0))));
    }
    return list;
  }
};

// _eqMarker(expression, variable).
class EqMarkerSignature final : public QacLaSignature {
 public:
  using QacLaSignature::QacLaSignature;
  bool doCheckObject(const QacLaObject* node) const override { return QacLaCatalog::checkEqMarker(node); }
  QacLaObject* constructObject(const QacLaLocation& location, QacLaModelReaderBase* reader,
                               QacLaParamList* args) const override {
    return QacLaCatalog::createEqMarker(reader->getModel(), name, location, args);
  }
  QacLaParamList* getParameters(QacAllocator* allocator, const QacLaObject* node) const override {
    return QacLaCatalog::getEqMarkerParameters(allocator, node);
  }
};

// transitionMatrix(...) in call form builds nothing: matrices have their own syntax.
class TransitionMatrixSignature final : public DataSignature {
 public:
  using DataSignature::DataSignature;
  QacLaObject* constructObject(const QacLaLocation& location, QacLaModelReaderBase* reader,
                               QacLaParamList* args) const override {
    return QacLaCatalog::createTransitionMatrix(reader->getModel(), name, location, args);
  }
  QacLaParamList* getParameters(QacAllocator* allocator, const QacLaObject* node) const override {
    return QacLaCatalog::getTransitionMatrixParameters(allocator, node);
  }
};

}  // namespace

void QacLaRegisterDataSignatures(QacLaSignatureFamilies& f) {
  f.add<ConstantSignature<true>>("QacLaConstant1Signature");
  f.add<ConstantSignature<false>>("QacLaConstant2Signature");
  f.add<TruthSignature<true>>("QacLaTrueSignature");
  f.add<TruthSignature<false>>("QacLaFalseSignature");
  f.add<IntVarSignature<QacLaCatalog::IntVarKindPublic>>("QacLaIntVarSignature");
  f.add<IntVarSignature<QacLaCatalog::IntVarKindInternal>>("QacLaInternalIntVarSignature");
  f.add<IntVarSignature<QacLaCatalog::BoolVarKindPublic>>("QacLaBoolVarSignature");
  f.add<IntVarSignature<QacLaCatalog::BoolVarKindInternal>>("QacLaInternalBoolVarSignature");
  f.add<FloatVarSignature<true>>("QacLaFloatVarSignature");
  f.add<FloatVarSignature<false>>("QacLaInternalFloatVarSignature");
  f.add<IntArraySignature>("QacLaIntArraySignature");
  f.add<FloatArraySignature>("QacLaFloatArraySignature");
  f.add<NodeArraySignature<buildTupleSet>>("QacLaTupleSetSignature");
  f.add<NodeArraySignature<buildBoolExprs>>("QacLaBoolExprArraySignature");
  f.add<NodeArraySignature<buildIntExprs>>("QacLaIntExprArraySignature");
  f.add<NodeArraySignature<buildFloatExprs>>("QacLaFloatExprArraySignature");
  f.add<NodeArraySignature<buildVarSelectors>>("QacLaIntVarSelectorArraySignature");
  f.add<NodeArraySignature<buildValueSelectors>>("QacLaIntValueSelectorArraySignature");
  // Both cumul forms build the same node; the lower index writes it.
  f.add<NodeArraySignature<buildCumulExprs>>("QacLaCumulExprArraySignature");
  f.add<NodeArraySignature<buildCumulExprs>>("QacLaInternalCumulAtomArraySignature");
  f.add<RefusedInFileSignature>("QacLaBlackboxSignature");
  f.add<RefusedInFileSignature>("QacLaCustomConstraintSignature");
  f.add<BlackboxExprSignature>("QacLaEvalSignature");
  f.add<EqMarkerSignature>("QacLaInternalEqMarkerSignature");
  f.add<TransitionMatrixSignature>("QacLaTransitionMatrixSignature");
}

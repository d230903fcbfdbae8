// The shape shared by the arithmetic overloads: operands become children
// through a model builder, children are checked against the prototype's
// flavors, and the value on a solution comes from an evaluation rule.
#pragma once

#include "engine/model/catalog/parsed_args.h"
#include "engine/model/catalog/reader_base.h"
#include "engine/model/catalog/signature_table.h"
#include "engine/model/model.h"

// Children matched in order against the prototype's node parameters; the
// first misfit is reported (error 122) and answers false.
class QacLaChildCheckedSignature : public QacLaPendingSignature {
 public:
  using QacLaPendingSignature::QacLaPendingSignature;
  bool doCheckObject(const QacLaObject* node) const override;
  // The children for the node parameters and the node's numbers for the
  // number parameters, in prototype order; trailing optional ones at their
  // defaults (and absent optional children) are left out.
  QacLaParamList* getParameters(QacAllocator* allocator, const QacLaObject* node) const override;
  // The converter's own build of the node kind.
  void convert(QacLaCPConverter* converter, const QacLaObject* node) const override {
    QacLaSignature::convert(converter, node);
  }
};

using QacLaArithBuild = QacLaObject* (*)(QacLaModelReaderBase* reader, QacLaParamList* args);
using QacLaArithEval = void (*)(const QacLaObject* node, QacLaModelEvaluator* evaluator);

template <QacLaArithBuild Build, QacLaArithEval Eval>
class QacLaArithSignature final : public QacLaChildCheckedSignature {
 public:
  using QacLaChildCheckedSignature::QacLaChildCheckedSignature;
  QacLaObject* constructObject(const QacLaLocation&, QacLaModelReaderBase* reader,
                               QacLaParamList* args) const override {
    return Build(reader, args);
  }
  void evaluate(const QacLaObject* node, QacLaModelEvaluator* evaluator) const override { Eval(node, evaluator); }
};

// Builders over the model's: operands in prototype order, no name.
template <QacLaObject* (QacLaModel::*B)(QacLaObject*, const char*)>
QacLaObject* QacLaBuildUnary(QacLaModelReaderBase* reader, QacLaParamList* args) {
  return (reader->getModel()->*B)(QacLaSignature::nodeArg(reader, args, 0), nullptr);
}
template <QacLaObject* (QacLaModel::*B)(QacLaObject*, QacLaObject*, const char*)>
QacLaObject* QacLaBuildBinary(QacLaModelReaderBase* reader, QacLaParamList* args) {
  return (reader->getModel()->*B)(QacLaSignature::nodeArg(reader, args, 0), QacLaSignature::nodeArg(reader, args, 1),
                                  nullptr);
}
// An operand and two float bounds kept in the node.
template <QacLaObject* (QacLaModel::*B)(QacLaObject*, double, double, const char*)>
QacLaObject* QacLaBuildRange(QacLaModelReaderBase* reader, QacLaParamList* args) {
  return (reader->getModel()->*B)(QacLaSignature::nodeArg(reader, args, 0), QacLaSignature::floatArg(args, 1),
                                  QacLaSignature::floatArg(args, 2), nullptr);
}
template <QacLaObject* (QacLaModel::*B)(QacLaObject*, const char*), QacLaArithEval E>
using QacLaUnarySignature = QacLaArithSignature<QacLaBuildUnary<B>, E>;
template <QacLaObject* (QacLaModel::*B)(QacLaObject*, QacLaObject*, const char*), QacLaArithEval E>
using QacLaBinarySignature = QacLaArithSignature<QacLaBuildBinary<B>, E>;

// An expression-array argument: a literal array of numbers becomes an array
// of constant nodes; a float-array argument: an integer array becomes a float
// array. Null stays null.
QacLaObject* QacLaExprArrayArg(QacLaModelReaderBase* reader, QacLaParamList* args, int64_t i);
QacLaObject* QacLaFloatArrayArg(QacLaModelReaderBase* reader, QacLaParamList* args, int64_t i);

// The arguments of one completed call, read by kind.
struct QacLaCallArgs {
  QacLaModelReaderBase* reader;
  QacLaParamList* args;
  QacLaModel* model() const { return reader->getModel(); }
  QacLaObject* node(int64_t i) const { return QacLaSignature::nodeArg(reader, args, i); }
  QacLaObject* exprs(int64_t i) const { return QacLaExprArrayArg(reader, args, i); }
  QacLaObject* floats(int64_t i) const { return QacLaFloatArrayArg(reader, args, i); }
  long integer(int64_t i) const { return QacLaSignature::intArg(args, i); }
  double number(int64_t i) const { return QacLaSignature::floatArg(args, i); }
};
template <QacLaObject* (*F)(const QacLaCallArgs&)>
QacLaObject* QacLaBuildFrom(QacLaModelReaderBase* reader, QacLaParamList* args) {
  return F(QacLaCallArgs{reader, args});
}
// An overload built by F from its arguments and evaluated by E.
template <QacLaObject* (*F)(const QacLaCallArgs&), QacLaArithEval E>
using QacLaCallSignature = QacLaArithSignature<QacLaBuildFrom<F>, E>;

QacLaObject* QacLaBuildConditional(QacLaModelReaderBase* reader, QacLaParamList* args);
QacLaObject* QacLaBuildAffine(QacLaModelReaderBase* reader, QacLaParamList* args);

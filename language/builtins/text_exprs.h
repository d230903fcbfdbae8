// Expression nodes of the string built-ins (length, intValue, atoi,
// floatValue, matchAt, itoa) and of item over a string set, over operands
// whose value is known only per instantiation, and the evaluator nodes that
// compute them.
#pragma once

#include <ostream>

#include "language/evaluator/extract_registry.h"
#include "modelling/expr/num_expr.h"
#include "modelling/objects/symbol_expr.h"

class QorEnvI;
class QorDiscreteDataCollectionI;
class QorSymbolI;

enum class QorKalTextFunctionKind { Length, IntValue, FloatValue, MatchAt, Itoa, Item };

// The number a text function gives: the length in bytes, the strict integer
// or float reading (QorParsingNumberMismatch for a text that is no number
// in full, or out of range), or the position of `other` in `text` (-1 when
// it does not occur).
double QorKalApplyTextFunction(QorKalTextFunctionKind kind, const char* text, const char* other);

// "length", "matchAt", ...: the name the model writes.
const char* QorKalTextFunctionName(QorKalTextFunctionKind kind);

// length(s), intValue(s), matchAt(s, t): an integer from one or two
// strings; floatValue(s) a float. Each takes one use of its operands;
// `other` is null but for matchAt.
#define KAL_TEXT_NODE_DECL(X, Base)                                                                    \
  class X : public Base {                                                                              \
    QOR_RTTI_DECL(X, Base)                                                                             \
    QOR_CP_HOOKS_DECL(X)                                                                               \
   public:                                                                                             \
    X(QorEnvI* env, QorKalTextFunctionKind kind, QorSymbolExprI* text, QorSymbolExprI* other);         \
    ~X() override;                                                                                     \
    QorExtractableI* makeClone(QorEnvI* env) const override;                                          \
    void visitSubExtractables(QorExtractableVisitor* visitor) override;                               \
    void display(std::ostream& out) const override;                                                   \
    double eval(QorAlgorithm alg) const override;                                                     \
    QorKalTextFunctionKind getKind() const { return _kind; }                                           \
    QorSymbolExprI* getText() const { return _text; }                                                 \
    QorSymbolExprI* getOther() const { return _other; }                                               \
                                                                                                       \
   private:                                                                                            \
    QorKalTextFunctionKind _kind;                                                                      \
    QorSymbolExprI* _text;                                                                             \
    QorSymbolExprI* _other;                                                                            \
  };

KAL_TEXT_NODE_DECL(QorKalTextIntExprI, QorIntExprI)
KAL_TEXT_NODE_DECL(QorKalTextNumExprI, QorNumExprI)
#undef KAL_TEXT_NODE_DECL

// itoa(n), or item(S, n) of a string set known now (not owned): a string
// from a number known per instantiation.
class QorKalTextSymbolExprI : public QorSymbolExprI {
  QOR_RTTI_DECL(QorKalTextSymbolExprI, QorSymbolExprI)
  QOR_CP_HOOKS_DECL(QorKalTextSymbolExprI)
 public:
  // Takes one use of the operand.
  QorKalTextSymbolExprI(QorEnvI* env, QorKalTextFunctionKind kind, QorNumExprI* operand, QorDiscreteDataCollectionI* set);
  ~QorKalTextSymbolExprI() override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& out) const override;

  QorKalTextFunctionKind getKind() const { return _kind; }
  QorNumExprI* getOperand() const { return _operand; }
  QorDiscreteDataCollectionI* getSet() const { return _set; }
  // The string for the operand's value x: its decimal text, interned in env,
  // or the set's item at position x (QorIndexOutOfBoundsException outside).
  QorSymbolI* applyTo(QorEnvI* env, double x) const;

 private:
  QorKalTextFunctionKind _kind;
  QorNumExprI* _operand;
  QorDiscreteDataCollectionI* _set;
};

// Teaches an evaluator's extractor table the nodes above.
void QorKalRegisterTextExtractors(QorEvalExtractorTable& table);

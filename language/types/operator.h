// Operators of the model language; every one is a process-wide object
// compared by identity.
#pragma once

#include <string>

class QorKalSignature;
class QorKalFunctionId;

class QorKalOperator {
public:
  explicit QorKalOperator(const char* operatorName) : name(operatorName) {}
  QorKalOperator(const QorKalOperator&) = delete;
  QorKalOperator& operator=(const QorKalOperator&) = delete;

  // Id of the built-in implementing this operator: "operator" + name, with
  // a copy of the signature. Defined with the function table.
  virtual QorKalFunctionId getFunctionId(const QorKalSignature& signature) const;
  virtual ~QorKalOperator() = default;

  const std::string& getName() const { return name; }

  // Combines two chained comparisons into a range operator, or NO_RANGE_OP.
  static const QorKalOperator& GetRangeOp(const QorKalOperator& first, const QorKalOperator& second);

  static const class QorKalPredefinedOperator EQ, NE, LE, GE, LT, GT, AND, OR, IMPLY, NOT, PLUS, MINUS, MULT, DIV,
      DIVINT, MOD, MOD2, POW, NEG, SUM, MINOP, MAXOP, PROD, ANDOP, OROP, ALLOP, FORALL, IN_OPER, NOTIN, INTER,
      UNION, DIFF, SYMDIFF, CONDITIONAL, LELE, LELT, LTLE, LTLT, GEGE, GEGT, GTGE, GTGT, NO_RANGE_OP;

private:
  std::string name;
};

class QorKalPredefinedOperator : public QorKalOperator {
public:
  explicit QorKalPredefinedOperator(const char* operatorName) : QorKalOperator(operatorName) {}
};

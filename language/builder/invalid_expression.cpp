// Reports of invalid expressions (division by zero, logarithm of a negative
// number, ...) met while the model is evaluated or generated.
#include <locale>
#include <sstream>

#include "language/arrays/kal_object.h"
#include "language/evaluator/eval_expr.h"
#include "language/messages/error_handler.h"
#include "language/messages/message.h"
#include "language/messages/messages.h"
#include "modelling/expr/lin_term.h"

namespace {

const QorKalMessages::Key* keyOf(long type) {
  switch (type) {
    case QorInvalidModByZero: return &QorKalMessages::LOADER_INVALID_EXPRESSION_MODBYZERO;
    case QorInvalidDivByZero: return &QorKalMessages::LOADER_INVALID_EXPRESSION_DIVBYZERO;
    case QorInvalidPowOfNeg: return &QorKalMessages::LOADER_INVALID_EXPRESSION_POWOFNEG;
    case QorInvalidLogOfNeg: return &QorKalMessages::LOADER_INVALID_EXPRESSION_LOGOFNEG;
    case QorInvalidIndex: return &QorKalMessages::LOADER_INVALID_EXPRESSION_INVALID_INDEX;
    case QorInvalidOrdValueNotFound: return &QorKalMessages::LOADER_INVALID_EXPRESSION_ORD_VALUE_NOT_FOUND;
    case QorInvalidEmptyCollection: return &QorKalMessages::LOADER_INVALID_EXPRESSION_EMPTY_COLLECTION;
    case QorInvalidEmptyRange: return &QorKalMessages::LOADER_INVALID_EXPRESSION_EMPTY_RANGE;
    case QorInvalidOutOfRangeIntervalValue:
      return &QorKalMessages::LOADER_INVALID_EXPRESSION_OUT_OF_RANGE_INTERVAL_VALUE;
    case QorInvalidCumulNegativeValue: return &QorKalMessages::LOADER_INVALID_EXPRESSION_CUMUL_NEGATIVE_VALUE;
    case QorInvalidNaN: return &QorKalMessages::LOADER_INVALID_EXPRESSION_NAN;
    case QorInvalidDomain: return &QorKalMessages::LOADER_INVALID_DOMAIN;
    default: return &QorKalMessages::LOADER_INVALID_EXPRESSION_OTHER;
  }
}

// A value of the report: an expression as the model writes it, a number as such.
std::string printed(const QorKalObject& value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  const void* pointer = (value.getType() & QorKalObject::Object) ? value.getPointer() : nullptr;
  // A sum without terms is the number the data gave.
  if (const QorExtractableI* x = static_cast<const QorExtractableI*>(pointer)) {
    if (x->getTypeInfo() == QorIntLinTermI::GetTypeInfo()) {
      auto* sum = static_cast<const QorIntLinTermI*>(x);
      if (!sum->hasTerms() && !sum->hasExprs()) return QorKalObject(sum->getConstant()).display(out), out.str();
    } else if (x->getTypeInfo() == QorNumLinTermI::GetTypeInfo()) {
      auto* sum = static_cast<const QorNumLinTermI*>(x);
      if (!sum->hasTerms() && !sum->hasExprs()) return QorKalObject(sum->getConstant()).display(out), out.str();
    }
  }
  if (pointer && QorKalErrorHandlerI::_extractablePrinter)
    QorKalErrorHandlerI::_extractablePrinter(out, static_cast<const QorExtractableI*>(pointer));
  else
    value.display(out);
  return out.str();
}

bool ConvertInvalidExpression(QorKalErrorHandlerI& handler, const QorException& exception,
                              const QorKalLocationI& location, long asWarning) {
  auto* e = dynamic_cast<const QorInvalidExpression*>(&exception);
  if (!e) return false;
  const long type = e->getType();
  QorKalMessageImpl message(*keyOf(type), printed(e->getValue1()));
  if (QorInvalidExpression::PrintsSecondValue(type)) message.addParameter(printed(e->getValue2()));
  // The kinds without an object of their own are reported where they are met.
  const bool located = type != QorInvalidOrdValueNotFound && type != QorInvalidOther && type >= 0 &&
                       type <= QorInvalidDomain && e->getExtractable();
  const QorKalLocationI* where = &location;
  if (located && QorKalErrorHandlerI::_extractableLocator) {
    const QorKalLocationI& own = QorKalErrorHandlerI::_extractableLocator(e->getExtractable());
    if (!own.isUnknown()) where = &own;
  }
  if (asWarning) handler.warning(message, *where);
  else handler.error(message, *where);
  if (located) handler.error(e->getExtractable(), "KAL", asWarning);
  return true;
}

}  // namespace

void QorKalRegisterInvalidExpressionConverter() { QorKalErrorHandlerI::RegisterConverter(&ConvertInvalidExpression); }

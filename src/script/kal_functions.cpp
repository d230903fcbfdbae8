// "Kal" in scripts: the language's built-in functions called with script
// arguments, the overload chosen by the arguments' language types.
#include <string>

#include "language/builtins/context.h"
#include "language/builder/factory.h"
#include "language/builder/loader_expr_support.h"
#include "language/builtins/function.h"
#include "language/messages/message.h"
#include "language/tuples/tuple_expr.h"
#include "language/types/type.h"
#include "language/types/value.h"
#include "modelling/expr/num_expr.h"
#include "src/script/script_support.h"
#include "src/script/scripting.h"

QorKalScriptHKalFunctionTable::QorKalScriptHKalFunctionTable(QijVirtualMachine* vm, const QorKalFunctionTable* table,
                                                             bool inPostProcessing, QorKalScriptFactory* factory)
    : QorKalScriptHNopValue(vm, "QorKalScriptHKalFunctionTable", "[access to Kal functions]"),
      _table(table),
      _inPostProcessing(inPostProcessing),
      _factory(factory) {}

QijStatus QorKalScriptHKalFunctionTable::getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  std::string text(name->getName(), name->getLength());
  if (!_table || !_table->exists(text.c_str())) return QIJ_STAT_NOT_FOUND;
  result = new QorKalScriptHKalFunctionTableFunc(_vm, name, self());
  return QIJ_STAT_OK;
}

QorKalScriptHKalFunctionTableFunc::QorKalScriptHKalFunctionTableFunc(QijVirtualMachine* vm, const QijHSymbolPtr& name,
                                                                     const QijHValuePtr& table)
    : QorKalScriptHNopValue(vm, "QorKalScriptHKalFunctionTableFunc", "[access to Kal function]"),
      _name(name),
      _table(table) {}

void QorKalScriptHKalFunctionTableFunc::map(QijMapFn fn) {
  QorKalScriptHNopValue::map(fn);
  fn(&_name);
  fn(&_table);
}

namespace {

int noFunction(QijVirtualMachine* vm, const QorKalMessages::Key& key, const std::string& text, int argc,
               const QijHValuePtr* argv) {
  const char* args[1] = {text.c_str()};
  QijValueArray* values = argc > 0 ? new QijValueArray(argc) : nullptr;
  for (int i = 0; i < argc; ++i) (*values)[i] = argv[i];
  return QorKalScriptFactory::ReturnError(vm, QijHSymbolPtr(), key, args, 1, values);
}

}  // namespace

QijStatus QorKalScriptHKalFunctionTableFunc::funcall(const QijHValuePtr&, int argc, const QijHValuePtr* argv,
                                                    QijHValuePtr& result) {
  auto* table = static_cast<QorKalScriptHKalFunctionTable*>(_table.get());
  QorKalScriptFactory* factory = table->getFactory();
  const QorKalFunctionTable* functions = table->getFunctionTable();
  const QorKalKorvelFactory* korvel = factory->getKorvelFactory();
  QorEnvI* env = functions->getEnv();
  std::string name(_name->getName(), _name->getLength());
  // The arguments as language values, their types making the signature.
  QorKalTypeList types;
  QorKalValueList values;
  for (int i = 0; i < argc; ++i) {
    QorKalValue value = QorKalValue::Pointer(nullptr);
    int s = korvel ? factory->makeValue(*korvel, argv[i], value, nullptr) : 4;
    if (s == 1) return QIJ_STAT_ERROR;
    if (s != 0 || !value.hasType() || value.getType() == &QorKalType::ERROR_TYPE) {
      _vm->cleanUpException();
      return (QijStatus)noFunction(_vm, QorKalMessages::SCRIPTING_NO_KAL_FUNCTION, name, argc, argv);
    }
    types.push_back(value.getType());
    values.push_back(value);
  }
  if (types.empty()) types.push_back(&QorKalType::VOID_TYPE);
  QorKalSignature signature(env, types);
  QorKalFunctionId id(name.c_str(), signature);
  const QorKalFunction* function = functions->find(id);
  const QorKalFunctionContext* context =
      table->isInPostProcessing() ? functions->postEvalContext : functions->evalContext;
  if (function && context && !context->isAvailable(id)) function = nullptr;
  if (!function) {
    if (argc == 0)
      return (QijStatus)noFunction(_vm, QorKalMessages::SCRIPTING_NO_KAL_FUNCTION_VOID, name, 0, nullptr);
    return (QijStatus)noFunction(_vm, QorKalMessages::SCRIPTING_NO_KAL_FUNCTION, name + signature.toString(), argc,
                                 argv);
  }
  const QorKalType* resultType = function->invokedType(types);
  if (!resultType || resultType == &QorKalType::ERROR_TYPE) {
    std::string text = function->getId().toString() + ":" +
                       (function->getResultType() && function->getResultType()->getName()
                            ? function->getResultType()->getName()
                            : "");
    if (argc == 0)
      return (QijStatus)noFunction(_vm, QorKalMessages::SCRIPTING_KAL_FUNCTION_ARGS_VOID, text, 0, nullptr);
    return (QijStatus)noFunction(_vm, QorKalMessages::SCRIPTING_KAL_FUNCTION_ARGS, text, argc, argv);
  }
  // The builder's entry installs the object operations the built-ins need.
  QorKalValue value = kalexpr::Invoke(*function, *korvel, values);
  if (!value.hasType()) value.setType(resultType);
  // A constant expression reaches the script as its value.
  const QorKalType* type = value.getType();
  if (value.getTag() == QorKalValue::POINTER && value.getPointer() && !type->isDecisionVariable()) {
    auto* object = static_cast<QorRttiEnvObjectI*>(value.getPointer());
    if (type->isInt() && object->isType(QorIntExprI::GetTypeInfo())) {
      _vm->getNumber((double)korvel->evaluate(static_cast<QorIntExprI*>(object)), result);
      return QIJ_STAT_OK;
    }
    if (type->isFloat() && object->isType(QorNumExprI::GetTypeInfo())) {
      _vm->getNumber(korvel->evaluate(static_cast<QorNumExprI*>(object)), result);
      return QIJ_STAT_OK;
    }
    // A constant tuple reaches the script as its tuple.
    if (type->isTuple() && object->isType(QorTupleConstI::GetTypeInfo())) {
      value = QorKalValue::Pointer(static_cast<QorTupleConstI*>(object)->getTuple());
      value.setType(type);
    }
  }
  return (QijStatus)makeLanguageValue(*factory, value, result, nullptr, factory->getKalModel());
}

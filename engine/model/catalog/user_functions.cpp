#include "engine/model/catalog/user_functions.h"

#include <cstring>
#include <memory>

#include "engine/model/catalog/reader_base.h"
#include "engine/model/catalog/user_part.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"

namespace {

bool acceptedResult(QacLaFlavor f) {
  return f == QacLaFlavor::BoolExpr || f == QacLaFlavor::Constraint || f == QacLaFlavor::Blackbox;
}

bool acceptedArgument(QacLaFlavor f) {
  switch (f) {
    case QacLaFlavor::Int:
    case QacLaFlavor::Float:
    case QacLaFlavor::IntExpr:
    case QacLaFlavor::BoolExpr:
    case QacLaFlavor::FloatExpr:
    case QacLaFlavor::IntVar:
    case QacLaFlavor::IntExprArray:
    case QacLaFlavor::FloatExprArray:
    case QacLaFlavor::IntervalVar:
    case QacLaFlavor::SequenceVar:
    case QacLaFlavor::IntervalVarArray:
    case QacLaFlavor::SequenceVarArray:
    case QacLaFlavor::IntVarArray:
    case QacLaFlavor::IntArray:
    case QacLaFlavor::FloatArray:
      return true;
    default:
      return false;
  }
}

// User function numbers are the 8-bit sub-kinds of their nodes.
constexpr int64_t kMaxUserFunctions = 256;

}  // namespace

QacLaUserSignature::QacLaUserSignature(const char* name, const char* prototype, uint16_t index, QacLaFlavor result,
                                       uint8_t number, int64_t nbArgs, const uint8_t* specs, void* userData,
                                       QacLaCatalog::EvaluateCallback evaluate, QacLaCatalog::ConvertCallback convert,
                                       QacLaCatalog::KestrixConvertCallback kestrixConvert)
    : QacLaSignature(name, prototype, index, result, QacLaType::UserObject,
                     MatchVariant | NotLinearized | (kestrixConvert ? KestrixCompliant : 0), number, nbArgs, nbArgs,
                     1, 0),
      _evaluate(evaluate),
      _convert(convert),
      _kestrixConvert(kestrixConvert),
      _userData(userData) {
  if (nbArgs > 0) setParams(specs, nullptr);
}

QacLaObject* QacLaUserSignature::constructObject(const QacLaLocation&, QacLaModelReaderBase* reader,
                                                 QacLaParamList* args) const {
  QacLaModel* model = reader->getModel();
  std::vector<QacLaObject*> children(size_t(minChildren), nullptr);
  for (int64_t i = 0; i < minChildren && i < args->getCount(); ++i) children[i] = reader->getAsObject((*args)[i]);
  QacLaObject** block = minChildren ? model->createObjectBlock(long(minChildren), children.data()) : nullptr;
  return model->createUserObject(getResultFlavor(), variant, long(minChildren), block);
}

QacLaParamList* QacLaUserSignature::getParameters(QacAllocator* allocator, const QacLaObject* node) const {
  return QacLaCatalog::getObjectParameters(allocator, node);
}

void QacLaUserSignature::convert(QacLaCPConverter* converter, const QacLaObject* node) const {
  _convert(converter, node, this);
}

void QacLaUserSignature::evaluate(const QacLaObject* node, QacLaModelEvaluator* evaluator) const {
  if (_evaluate) {
    _evaluate(evaluator, node, this);
  } else {
    QacLaSignature::evaluate(node, evaluator);
  }
}

void QacLaUserSignature::kestrixConvert(QacLaKxConverter* converter, const QacLaObject* node) const {
  if (_kestrixConvert) _kestrixConvert(converter, node, this);
}

void QacLaCatalog::registerUserFunction(QacLaFlavor result, const char* name, int64_t nbArgs,
                                        const QacLaFlavor* argFlavors, void* userData, EvaluateCallback evaluate,
                                        ConvertCallback convert, KestrixConvertCallback kestrixConvert) {
  if (findOperation(name)) throw QacLaErrorReporter::exceptionKeywordAlreadyUsed(name);
  if (!acceptedResult(result)) throw QacLaErrorReporter::exceptionUnsupportedReturnType(QacLaGetFlavorName(result));
  for (int64_t i = 0; i < nbArgs; ++i) {
    if (!acceptedArgument(argFlavors[i])) {
      throw QacLaErrorReporter::exceptionUnsupportedParameterType(QacLaGetFlavorName(argFlavors[i]));
    }
  }
  if (int64_t(_user->signatures.size()) >= kMaxUserFunctions) {
    throw QacLaErrorReporter::exceptionNotImplemented("more than 256 user functions");
  }
  auto entry = std::make_unique<UserPart::Entry>();
  entry->name = name;
  entry->prototype = std::string(QacLaGetFlavorName(result)) + " " + name + "(";
  for (int64_t i = 0; i < nbArgs; ++i) {
    if (i) entry->prototype += ", ";
    entry->prototype += QacLaGetFlavorName(argFlavors[i]);
    entry->specs.push_back(uint8_t(argFlavors[i]) | QacLaSignature::ChildBit);
  }
  entry->prototype += ")";
  uint16_t index = uint16_t(getNbSignatures() + 1);
  uint8_t number = uint8_t(_user->signatures.size());
  entry->signature = std::make_unique<QacLaUserSignature>(entry->name.c_str(), entry->prototype.c_str(), index,
                                                         result, number, nbArgs, entry->specs.data(), userData,
                                                         evaluate, convert, kestrixConvert);
  entry->overload = entry->signature.get();
  _user->signatures.push_back(entry->signature.get());
  _user->entries.push_back(std::move(entry));
  UserPart::Entry& e = *_user->entries.back();
  _user->operations.push_back(QacLaOperation{&e.overload, 1});
}

const QacLaUserSignature* QacLaCatalog::getUserFunction(const char* name) const {
  for (const auto& e : _user->entries) {
    if (e->name == name) return e->signature.get();
  }
  return nullptr;
}

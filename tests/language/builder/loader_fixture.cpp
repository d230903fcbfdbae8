#include "loader_fixture.h"

#include <stdexcept>

#include "language/types/refcount.h"
#include "language/types/type.h"

namespace loadertest {

namespace {
// The whole walk under the error handler, as a model instance runs it.
class VisitAction : public QorKalErrorHandlerI::TryCatchAction {
 public:
  VisitAction(QorEnvI* env, QorKalAst& ast, QorKalLoader& loader) : TryCatchAction(env), _ast(ast), _loader(loader) {}
  void doTry() override { _ast.acceptVisitor(_loader); }

 private:
  QorKalAst& _ast;
  QorKalLoader& _loader;
};
}  // namespace

bool CollectingHandler::add(const char* severity, const QorKalMessage& m, const QorKalLocationI& l) {
  Report r;
  r.severity = severity;
  auto* impl = dynamic_cast<const QorKalMessageImpl*>(&m);
  r.key = impl ? impl->getKey().getKey() : "";
  r.text = m.getLocalized();
  r.line = l.isUnknown() ? 0 : l.getFirstLine();
  reports.push_back(r);
  return true;
}

std::string CollectingHandler::all() const {
  std::string out;
  for (const Report& r : reports) out += r.severity + ": " + r.text + "\n";
  return out;
}

long CollectingHandler::count(const std::string& severity) const {
  long n = 0;
  for (const Report& r : reports) n += r.severity == severity;
  return n;
}

bool CollectingHandler::has(const std::string& text) const {
  for (const Report& r : reports)
    if (r.text.find(text) != std::string::npos) return true;
  return false;
}

LoadedModel::LoadedModel(const std::string& model, std::vector<std::string> data)
    : _modelText(model), _dataTexts(std::move(data)) {
  QorKalRefCountManager::Init(&_env);  // as a model instance does
  _handler = new (&_env) CollectingHandler(&_env);
  _settings = new (&_env) QorKalSettingsI(&_env, *_handler);
  _settings->setWithJavaScript(0);  // no script machine in these tests: blocks warn and are dropped
}

LoadedModel::~LoadedModel() {
  if (_table) _table->endElements();
  delete _loader;
  delete _table;
  delete _definition;
  delete _source;
  for (QorKalDataSourceI* s : _sources) delete s;
  delete _settings;
  delete _handler;
}

bool LoadedModel::load() {
  _modelStream = std::make_unique<std::istringstream>(_modelText);
  _source = new QorKalModelSourceI(&_env, *_modelStream, "test.mod");
  _definition = new QorKalModelDefinitionI(*_source, *_settings);
  if (!_definition->read()) return false;
  _table = new (&_env) QorKalElementTable(*_handler, *_settings);
  _model = new (&_env) QorModelI(&_env);
  _loader = new (&_env) QorKalLoader(&_env, *_settings, *_table, _model);
  _table->setFactory(&_loader->getFactory());
  int i = 0;
  for (const std::string& text : _dataTexts) {
    _dataStreams.push_back(std::make_unique<std::istringstream>(text));
    std::string name = "test" + std::to_string(++i) + ".dat";
    _sources.push_back(new (&_env) QorKalDataFileReaderI(&_env, *_dataStreams.back(), QorKalMakeSymbol(&_env, name.c_str())));
  }
  _loader->setDataSources(&_sources);
  _loader->setDataOnly(dataOnly);
  if (scripting) _loader->setScripting(scripting);
  if (abortBeforeWalk) _handler->incrementAbortLevel();
  try {
    _handler->tryCatch(new (&_env) VisitAction(&_env, *_definition->getAst(), *_loader));
  } catch (const QorKalUnhandledError&) {
    stopped = true;  // a fatal data error ends the load, as in a model instance
  }
  return true;
}

QorKalValue LoadedModel::value(const char* name) {
  // Errors become standard exceptions so that a failing test shows their text.
  try {
    return _table->getValue(name);
  } catch (QorKalException& e) {
    throw std::runtime_error(std::string(name) + ": " + e.getKalMessage().getLocalized() + "\n" + _handler->all());
  } catch (QorException& e) {
    throw std::runtime_error(std::string(name) + ": " + (e.getMessage() ? e.getMessage() : "<exception>"));
  } catch (const QorKalHandledError&) {
    // Reported by the element's own guarded initialisation already.
    throw std::runtime_error(std::string(name) + ": reported\n" + _handler->all());
  }
}

long LoadedModel::asLong(const char* name) { return value(name).getLong(); }

double LoadedModel::asDouble(const char* name) { return value(name).getDouble(); }

std::string LoadedModel::asString(const char* name) {
  QorKalValue v = value(name);
  return v.getTag() == QorKalValue::STRING && v.getString() ? v.getString() : "<not a string>";
}

std::string LoadedModel::errorOf(const char* name) {
  try {
    value(name);
  } catch (std::runtime_error& e) {
    std::string text = e.what();
    return text.substr(0, text.find('\n'));
  }
  return "";
}

}  // namespace loadertest

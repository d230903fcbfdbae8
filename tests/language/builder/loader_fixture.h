// A model compiled from text, loaded through a loader of its own into an
// element table, with an error handler that keeps every report.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "language/builder/factory.h"
#include "language/builder/loader.h"
#include "language/compiler/syntax_tree.h"
#include "language/elements/element_table.h"
#include "language/elements/model_definition.h"
#include "language/elements/model_source.h"
#include "language/messages/error_handler.h"
#include "language/run/settings.h"
#include "modelling/env/env.h"
#include "modelling/objects/model.h"
#include "src/data/data_source.h"

namespace loadertest {

struct Report {
  std::string severity, key, text;
  int line = 0;
};

class CollectingHandler : public QorKalErrorHandlerI {
 public:
  explicit CollectingHandler(QorEnvI* env) : QorKalErrorHandlerI(env) {}
  bool handleFatal(const QorKalMessage& m, const QorKalLocationI& l) override { return add("fatal", m, l); }
  bool handleError(const QorKalMessage& m, const QorKalLocationI& l) override { return add("error", m, l); }
  bool handleWarning(const QorKalMessage& m, const QorKalLocationI& l) override { return add("warning", m, l); }
  std::vector<Report> reports;
  // "severity: text" lines, one per report.
  std::string all() const;
  long count(const std::string& severity) const;
  bool has(const std::string& text) const;

 private:
  bool add(const char* severity, const QorKalMessage& m, const QorKalLocationI& l);
};

// One model text and its data texts, compiled and loaded on demand.
class LoadedModel {
 public:
  explicit LoadedModel(const std::string& model, std::vector<std::string> data = {});
  ~LoadedModel();
  LoadedModel(const LoadedModel&) = delete;
  LoadedModel& operator=(const LoadedModel&) = delete;

  bool dataOnly = false;
  // Given to the loader before the walk, when set.
  QorKalLoaderScriptingI* scripting = nullptr;
  // Requests an abort once compiled, before the walk.
  bool abortBeforeWalk = false;
  // Set when a fatal error (a data source's) ended the walk.
  bool stopped = false;

  // Compiles, then visits the tree with the loader. False when compiling failed.
  bool load();

  QorEnvI* env() { return &_env; }
  CollectingHandler& handler() { return *_handler; }
  QorKalSettingsI& settings() { return *_settings; }
  QorKalElementTable& table() { return *_table; }
  QorKalLoader& loader() { return *_loader; }
  QorModelI& model() { return *_model; }
  QorKalAst* ast() { return _definition ? _definition->getAst() : nullptr; }

  // The element's value, computed on demand; throws what the table throws.
  QorKalValue value(const char* name);
  long asLong(const char* name);
  double asDouble(const char* name);
  std::string asString(const char* name);
  template <class T>
  T* object(const char* name) {
    QorKalValue v = value(name);
    if (v.getTag() != QorKalValue::POINTER) return nullptr;
    return dynamic_cast<T*>(static_cast<QorRttiEnvObjectI*>(v.getPointer()));
  }
  // Reads an element and turns a raised error into its text ("" when none).
  std::string errorOf(const char* name);

 private:
  QorEnvI _env;
  std::string _modelText;
  std::vector<std::string> _dataTexts;
  CollectingHandler* _handler = nullptr;
  QorKalSettingsI* _settings = nullptr;
  std::unique_ptr<std::istringstream> _modelStream;
  std::vector<std::unique_ptr<std::istringstream>> _dataStreams;
  QorKalModelSourceI* _source = nullptr;
  QorKalModelDefinitionI* _definition = nullptr;
  QorKalElementTable* _table = nullptr;
  QorModelI* _model = nullptr;
  QorKalLoader* _loader = nullptr;
  QorKalLoader::DataSourceList _sources;
};

}  // namespace loadertest

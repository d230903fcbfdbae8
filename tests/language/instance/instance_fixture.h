// A model instance over a model text and data texts, on a MIP solver object,
// with an error handler that keeps every report.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "language/elements/model_definition.h"
#include "language/elements/model_source.h"
#include "language/instance/model.h"
#include "language/messages/error_handler.h"
#include "language/messages/message.h"
#include "language/run/settings.h"
#include "mip/solver/solver.h"
#include "modelling/env/env.h"
#include "src/data/data_source.h"

namespace instancetest {

struct Report {
  std::string severity, key, text;
  int line = 0;
  std::string file;
};

class KeepingHandler : public QorKalErrorHandlerI {
public:
  explicit KeepingHandler(QorEnvI* env) : QorKalErrorHandlerI(env) {}
  bool handleFatal(const QorKalMessage& m, const QorKalLocationI& l) override { return add("fatal", m, l); }
  bool handleError(const QorKalMessage& m, const QorKalLocationI& l) override { return add("error", m, l); }
  bool handleWarning(const QorKalMessage& m, const QorKalLocationI& l) override { return add("warning", m, l); }
  std::vector<Report> reports;
  // "<severity> <key> <file>:<line> <text>" per report.
  std::string all() const {
    std::string s;
    for (const Report& r : reports)
      s += r.severity + " " + r.key + " " + r.file + ":" + std::to_string(r.line) + " " + r.text + "\n";
    return s;
  }
  long count(const std::string& key) const {
    long n = 0;
    for (const Report& r : reports) n += r.key == key;
    return n;
  }

private:
  bool add(const char* severity, const QorKalMessage& m, const QorKalLocationI& l) {
    Report r;
    r.severity = severity;
    const auto* impl = dynamic_cast<const QorKalMessageImpl*>(&m);
    r.key = impl ? impl->getKey().getKey() : "";
    r.text = m.getLocalized();
    r.line = l.getFirstLine();
    r.file = l.getFile() ? l.getFile() : "";
    reports.push_back(r);
    return true;
  }
};

class Instance {
public:
  explicit Instance(const std::string& model, const char* modelName = "lp.mod") : _modelText(model) {
    handler = new (&env) KeepingHandler(&env);
    settings = new (&env) QorKalSettingsI(&env, *handler);
    settings->incrementRefCount();  // the test keeps its own reference
    source = std::make_unique<QorKalModelSourceI>(&env, _modelText, modelName);
    definition = std::make_unique<QorKalModelDefinitionI>(*source, *settings);
    vorax = QorVorax(QorEnv(&env));
    solver = vorax.getImpl();
    solver->setOut(_solverLog);
    instance = new (&env) QorKalVoraxModelI(&env, definition.get(), solver, settings);
  }
  ~Instance() {
    delete instance;
    for (QorKalDataFileReaderI* d : _data) delete d;
    definition.reset();
    source.reset();
    vorax.end();
    settings->decrementRefCount();
    delete handler;  // after the settings, which report to it
  }
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  QorKalDataFileReaderI* addData(const std::string& text, const char* name = "lp.dat") {
    _dataTexts.push_back(std::make_unique<std::istringstream>(text));
    auto* reader = new (&env) QorKalDataFileReaderI(&env, *_dataTexts.back(), name);
    _data.push_back(reader);
    instance->addDataSource(reader);
    return reader;
  }

  QorEnvI env;
  KeepingHandler* handler = nullptr;
  QorKalSettingsI* settings = nullptr;
  std::unique_ptr<QorKalModelSourceI> source;
  std::unique_ptr<QorKalModelDefinitionI> definition;
  QorVorax vorax{static_cast<QorVoraxI*>(nullptr)};
  QorVoraxI* solver = nullptr;
  QorKalVoraxModelI* instance = nullptr;

private:
  std::istringstream _modelText;
  std::ostringstream _solverLog;
  std::vector<std::unique_ptr<std::istringstream>> _dataTexts;
  std::vector<QorKalDataFileReaderI*> _data;
};

}  // namespace instancetest

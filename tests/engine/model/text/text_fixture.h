// A model read from engine model text, with its reporter and catalog, and
// the texts that tests compare: the model's dump with names and source
// lines, the writer's output and the stored errors.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/base/exception.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/params/instance_parameter_access.h"
#include "engine/model/catalog/catalog.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/text/reader.h"
#include "engine/model/text/writer.h"

namespace ztrtest {

// The engine parameter catalog, built once for every reading.
inline const QacParameterCatalog* parameterCatalog() {
  static QacSimpleAllocator allocator(nullptr, "test catalog");
  static QacCatalog catalog(&allocator);
  return catalog.getParameterCatalog();
}

struct Loaded {
  QacLaErrorReporter reporter;
  QacLaCatalog catalog;
  QacLaModel model{&catalog, &reporter, "test"};
  bool ok = false;
  std::string exception;

  // The parameters the reader starts from, as name=value items.
  explicit Loaded(const char* presets = nullptr) : presets(presets) {}
  const char* presets;
  QacStandaloneParameterSet parameters{parameterCatalog()};

  // What the text gave besides the model.
  std::unique_ptr<QacLaSolution> startingPoint;
  std::vector<const QacLaObject*> phases;

  void readText(const std::string& text, const char* name = "test.ztr") {
    QacPlugParameters(parameters, presets);
    QacLaModelReader reader(&model, &parameters);
    try {
      ok = reader.readText(text, name);
    } catch (const QacException& e) {
      exception = e.getMessage() ? e.getMessage() : "";
    }
    keep(reader);
  }
  void readFile(const std::string& path) {
    QacPlugParameters(parameters, presets);
    QacLaModelReader reader(&model, &parameters);
    try {
      ok = reader.read(nullptr, path.c_str());
    } catch (const QacException& e) {
      exception = e.getMessage() ? e.getMessage() : "";
    }
    keep(reader);
  }
  void keep(QacLaModelReader& reader) {
    startingPoint = reader.takeStartingPoint();
    phases.assign(reader.getSearchPhases().begin(), reader.getSearchPhases().end());
  }
  // Stored errors, one "code line:column text" a line.
  std::string errors() const {
    std::string out;
    for (int64_t i = 0; i < reporter._errors->getNbMessages(); ++i) {
      const QacLaMessage& m = reporter._errors->getMessage(i);
      out += std::to_string(m.code) + " " + std::to_string(m.location.line) + ":" + std::to_string(m.location.column) +
             " " + m.text + "\n";
    }
    return out;
  }
  std::string warnings() const {
    std::string out;
    for (int64_t i = 0; i < reporter._warnings->getNbMessages(); ++i)
      out += std::to_string(reporter._warnings->getMessage(i).code) + "\n";
    return out;
  }
  std::string write(int form = QacLaModelWriterI::Dump) {
    QacLaModelWriterI writer(&model);
    writer.setForm(form);
    std::ostringstream out;
    writer.write(out);
    return out.str();
  }
  // The whole file: the model with its starting point, parameters and
  // search section.
  std::string writeAll(int form = QacLaModelWriterI::Dump) {
    QacLaModelWriterI writer(&model);
    writer.setForm(form);
    writer.setParameters(&parameters);
    writer.setSearchPhases(phases);
    std::ostringstream out;
    writer.write(out, nullptr, startingPoint.get());
    return out.str();
  }
  // Per node in id order: added mark, id, type, value of a constant,
  // children, parents (as a set: their order follows creation), name,
  // flavor and source line; then the aliases and the KPIs.
  std::string describe() const {
    std::ostringstream out;
    for (const QacLaObject* n : model.getNodeTable()) {
      if (!n) continue;
      QacLaLocation l = model.getLocation(n->getId());
      const char* name = model.getName(n);
      out << (n->isAdded() ? "A " : "  ") << n->getId() << " : " << QacLaGetTypeName(n->getType());
      if (n->isType(QacLaType::Constant)) {
        std::ostringstream one;
        model.dump(one, n);
        std::string d = one.str();
        std::size_t at = d.find("Value = ");
        out << " " << d.substr(at, d.find('\n', at) - at);
      }
      out << " childs:";
      for (long i = 0; i < n->getNbChildren(); ++i) out << " " << (n->getChild(i) ? n->getChild(i)->getId() : -1);
      std::vector<long> parents;
      for (long i = 0; i < n->getNbParents(); ++i) parents.push_back(n->getParent(i)->getId());
      std::sort(parents.begin(), parents.end());
      out << " parents:";
      for (long p : parents) out << " " << p;
      out << " name=" << (name ? name : "-") << " flavor=" << QacLaGetFlavorName(n->getFlavor())
          << " source=" << (l.sourceFile ? l.sourceFile : "-") << ":" << l.sourceLine << "\n";
    }
    for (long i = 0; i < model.getNbAliases(); ++i)
      out << "alias " << model.getAliasName(i) << " " << model.getAlias(i)->getId() << "\n";
    for (long i = 0; i < model.getNbKPIs(); ++i)
      out << "kpi " << model.getKPIName(i) << " " << model.getKPI(i)->getId() << "\n";
    return out.str();
  }
};

inline std::string readFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string corpusDir() { return std::string(KAL_SOURCE_DIR) + "/tests/engine/model/text/corpus"; }

}  // namespace ztrtest

// A model's element table with external data elements, filled from data text
// through the data parser and the element loader; messages go to a string.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "language/elements/element_table.h"
#include "language/messages/error_handler.h"
#include "language/run/settings.h"
#include "language/types/type.h"
#include "language/types/value.h"
#include "modelling/env/env.h"
#include "src/data/data_source.h"
#include "src/data/loader.h"

namespace loadertest {

// Gives the value it was made with; an empty collection or array to be filled.
class FixedInit : public QorKalInitializer {
public:
  FixedInit(QorEnvI* env, const QorKalType& type, QorKalValue value)
      : QorKalInitializer(env, type), _value(value) {}
  void doInitialize(QorKalValue& value) override { value = _value; }

private:
  QorKalValue _value;
};

class OverrideSource : public QorKalDataFileReaderI {
public:
  OverrideSource(QorEnvI* env, std::istream& in, const char* name) : QorKalDataFileReaderI(env, in, name) {}
  bool isOverride() const override { return true; }
};

class LoaderFixture {
public:
  LoaderFixture() {
    handler = new (e()) QorKalDefaultErrorHandlerI(e(), out);
    settings = new (e()) QorKalSettingsI(e(), *handler);
    table = new (e()) QorKalElementTable(*handler, *settings);
  }
  ~LoaderFixture() {
    delete loader;
    table->endElements();
    delete table;
    delete settings;
    delete handler;
    types.clear();
    env.end();
  }
  QorEnvI* e() const { return env.getImpl(); }

  void external(const char* name, const QorKalType& type, QorKalValue value = QorKalValue::Long(0)) {
    table->unresolvedExternal(name, new FixedInit(e(), type, value));
  }

  // Reads one data text; answers the messages it gave.
  std::string read(const std::string& text, bool override = false, const char* name = "t.dat") {
    if (!loader) loader = new (e()) QorKalDataElementLoader(*table, *settings);
    out.str("");
    std::istringstream in(text);
    QorKalDataFileReaderI* source = override ? new (e()) OverrideSource(e(), in, name)
                                             : new (e()) QorKalDataFileReaderI(e(), in, name);
    source->setDataHandler(*loader);
    source->setErrorHandler(*handler);
    loader->setCurrentDataSource(*source);
    try {
      source->read();
    } catch (QorKalException& ex) {
      handler->error(ex.getKalMessage(), QorKalLocationI::UNKNOWN);
    }
    delete source;
    return out.str();
  }

  const QorKalArrayType& arrayType(const QorKalType& item, const QorKalType& index) {
    auto* t = new QorKalArrayType(e(), &item, &index);
    types.emplace_back(t);
    t->init();
    return *t;
  }

  QorEnv env;
  std::ostringstream out;
  QorKalDefaultErrorHandlerI* handler = nullptr;
  QorKalSettingsI* settings = nullptr;
  QorKalElementTable* table = nullptr;
  QorKalDataElementLoader* loader = nullptr;
  std::vector<std::unique_ptr<QorKalType>> types;
};

// Messages of a data text that was refused: each an error or a fatal error,
// placed in its file. Answers whether the text was refused.
inline bool refusedWithPlacedMessages(const std::string& messages, const std::string& text) {
  if (messages.empty()) return false;
  const bool told = messages.find("*** ERROR[") != std::string::npos || messages.find("*** FATAL[") != std::string::npos;
  EXPECT_TRUE(told) << text << "\n" << messages;
  EXPECT_NE(messages.find(" t.dat: "), std::string::npos) << text << "\n" << messages;
  return true;
}

}  // namespace loadertest

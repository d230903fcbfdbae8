// The data source of the command line's -D name=value definitions.
#pragma once

#include <string>
#include <vector>

#include "src/data/data_source.h"

class QorKalModelDefinitionI;
class QorKalDataHandlerI;

class OverrideDataSource : public QorKalDataSourceI {
public:
  OverrideDataSource(QorEnvI* env, QorKalModelDefinitionI& definition, const std::vector<std::string>& definitions);
  void read() const override;
  // Raises, before any data are read, what read would raise: an unknown name,
  // an element that is not a scalar, or a value of the wrong kind.
  void check() const;
  const char* getDataSourceName() const override { return "override"; }
  bool isOverride() const override { return true; }

private:
  // Walks the definitions; with no handler it only checks them.
  void deliver(QorKalDataHandlerI* handler) const;
  QorKalModelDefinitionI& definition;
  const std::vector<std::string>& definitions;
};

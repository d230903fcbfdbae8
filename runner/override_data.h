// The data source of the command line's -D name=value definitions.
#pragma once

#include <string>
#include <vector>

#include "src/data/data_source.h"

class QorKalModelDefinitionI;

class OverrideDataSource : public QorKalDataSourceI {
public:
  OverrideDataSource(QorEnvI* env, QorKalModelDefinitionI& definition, const std::vector<std::string>& definitions);
  void read() const override;
  const char* getDataSourceName() const override { return "override"; }
  bool isOverride() const override { return true; }

private:
  QorKalModelDefinitionI& definition;
  const std::vector<std::string>& definitions;
};

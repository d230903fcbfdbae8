// A data source that reads nothing and declares every external element set,
// so that a model loads without data.
#pragma once

#include "src/data/data_source.h"

class QorKalModelI;

class ZeroDataSource : public QorKalDataSourceI {
  QOR_RTTI_DECL(ZeroDataSource, QorKalDataSourceI)
public:
  ZeroDataSource(QorEnvI* env, QorKalModelI* model) : QorKalDataSourceI(env), _model(model) {}
  void read() const override;
  const char* getDataSourceName() const override { return "ZeroDataSource"; }

private:
  QorKalModelI* _model;
};

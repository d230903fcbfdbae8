// TEMPORARY: the base of result publishers, until the data layer provides its own.
#pragma once

#include "modelling/env/rtti.h"

class QorKalModelI;
class QorKalErrorHandlerI;

class QorKalResultPublisherI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorKalResultPublisherI, QorRttiEnvObjectI)
public:
  explicit QorKalResultPublisherI(QorEnvI* env) : QorRttiEnvObjectI(env) {}
  virtual void publish() = 0;
  virtual const char* getResultPublisherName() const = 0;
  void setKalModel(QorKalModelI* model) { _model = model; }
  void setErrorHandler(QorKalErrorHandlerI* handler) { _handler = handler; }
  QorKalModelI* getKalModel() const { return _model; }
  QorKalErrorHandlerI* getErrorHandler() const { return _handler; }

private:
  QorKalModelI* _model = nullptr;
  QorKalErrorHandlerI* _handler = nullptr;
};

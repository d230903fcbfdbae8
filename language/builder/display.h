// The environment's text display of modelling objects, and the watch that
// keeps a factory's generator set free of generators destroyed elsewhere.
#pragma once

#include "modelling/env/destroyable.h"
#include "modelling/env/plugin.h"

class QorKalPrinterI;
class QorKalKorvelFactory;
class QorChange;
class QorExtractableI;

class QorMyKalDisplayI : public QorKalDisplayI {
  QOR_RTTI_DECL(QorMyKalDisplayI, QorKalDisplayI)
public:
  // Takes over the printer.
  QorMyKalDisplayI(QorEnvI* env, QorKalPrinterI* printer);
  ~QorMyKalDisplayI() override;
  // Writes the object's text on the environment's output stream.
  void display(const QorRttiEnvObjectI* object) override;
  // The object's text in a new array of its length plus one; the caller
  // frees it with delete[].
  char* displayText(const QorRttiEnvObjectI* object);
  QorKalPrinterI* getPrinter() const { return _printer; }

private:
  QorKalPrinterI* _printer;
};

class GeneratorNotifiedPlugIn : public QorNotifiedPlugIn {
  QOR_RTTI_DECL(GeneratorNotifiedPlugIn, QorNotifiedPlugIn)
public:
  // Adds itself to the environment's notified plug-ins.
  GeneratorNotifiedPlugIn(QorEnvI* env, const QorKalKorvelFactory* factory);
  ~GeneratorNotifiedPlugIn() override;
  void apply(const QorChange& change, const QorExtractableI* extractable) override;

private:
  const QorKalKorvelFactory* _factory;
};

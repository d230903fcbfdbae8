#include "language/builder/display.h"

#include <cstring>
#include <sstream>
#include <string>

#include "language/builder/factory.h"
#include "language/printer/printer.h"
#include "modelling/env/env.h"
#include "modelling/expr/generator.h"
#include "modelling/objects/change.h"
#include "modelling/objects/extractable.h"
#include "modelling/objects/extractable_array.h"

// --- display ---

QorMyKalDisplayI::QorMyKalDisplayI(QorEnvI* env, QorKalPrinterI* printer)
    : QorKalDisplayI(env), _printer(printer) {}

QorMyKalDisplayI::~QorMyKalDisplayI() {
  delete _printer;
  _printer = nullptr;
  if (_env->getDisplayCallback() == this) QorKalDisplayI::Unregister(_env, this);
}

char* QorMyKalDisplayI::displayText(const QorRttiEnvObjectI* object) {
  std::ostringstream text;
  _printer->printOther(text, object);
  // Nothing is allocated before the text is complete.
  const std::string s = text.str();
  char* result = new char[s.size() + 1];
  std::memcpy(result, s.c_str(), s.size() + 1);
  return result;
}

void QorMyKalDisplayI::display(const QorRttiEnvObjectI* object) {
  char* text = displayText(object);
  _env->out() << text;
  delete[] text;
}

// --- generator watch ---

GeneratorNotifiedPlugIn::GeneratorNotifiedPlugIn(QorEnvI* env, const QorKalKorvelFactory* factory)
    : QorNotifiedPlugIn(env), _factory(factory) {
  env->getPlugInManager()->addNotified(this);
}

GeneratorNotifiedPlugIn::~GeneratorNotifiedPlugIn() { _env->getPlugInManager()->removeNotified(this); }

void GeneratorNotifiedPlugIn::apply(const QorChange& change, const QorExtractableI*) {
  const bool watchRecords = _factory->hasRecords();
  if (_factory->getGeneratorCount() == 0 && !watchRecords) return;
  const QorTypeInfo kind = change.getTypeInfo();
  if (kind == QorDestroyExtractable::GetTypeInfo()) {
    QorExtractableI* changed = change.getChangedExtractable();
    if (!changed) return;
    if (changed->isGenerator()) _factory->removeGenerator(static_cast<QorGeneratorI*>(changed));
    if (watchRecords) _factory->noteDestroyed(changed);
  } else if (kind == QorRemoveFromAllChange::GetTypeInfo() || kind == QorDestroyExtractableArray::GetTypeInfo()) {
    // Removal from all models alone destroys nothing.
    const bool destroyed = kind == QorDestroyExtractableArray::GetTypeInfo();
    QorExtractableArray changed = change.getChangedExtractableArray();
    const long n = changed.getSize();
    for (long i = 0; i < n; ++i) {
      QorExtractableI* x = changed[i];
      if (!x) continue;
      if (x->isGenerator()) _factory->removeGenerator(static_cast<QorGeneratorI*>(x));
      if (destroyed && watchRecords) _factory->noteDestroyed(x);
    }
  }
}

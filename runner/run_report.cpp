// Reports after generation: relaxations, conflicts, the element display and
// the notebook output of post-processing collections; engine log, external
// call options and parameter tuning of the set-up.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "language/elements/element.h"
#include "language/elements/element_view.h"
#include "language/instance/solution_getter.h"
#include "language/instance/model.h"
#include "language/instance/run_configuration.h"
#include "language/messages/exceptions.h"
#include "language/printer/printer.h"
#include "language/run/settings.h"
#include "modelling/env/algorithm.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"
#include "modelling/env/rtti.h"
#include "runner/command_line.h"
#include "runner/run_driver.h"
#include "src/data/serializer.h"

namespace {

// Writes every character to two stream buffers, in order.
class tee_streambuf : public std::streambuf {
public:
  tee_streambuf(std::streambuf* first, std::streambuf* second) : first(first), second(second) {}

protected:
  int overflow(int c) override {
    if (c == EOF) return c;
    for (std::streambuf* b : {first, second})
      if (b) b->sputc(static_cast<char>(c));
    return c;
  }

private:
  std::streambuf* first;
  std::streambuf* second;
};

void setEnvironmentVariable(const char* name, const char* value, char* buffer, size_t size) {
  std::snprintf(buffer, size, "%s=%s", name, value);
  putenv(buffer);
}

}  // namespace

// ---- Relaxations, conflicts, element display, notebook ----

void QorKalRunZtrLp::printRelaxations() {
  QorKalModelI* m = model.impl();
  if (!m->hasVorax()) return;
  QorKalSettingsI* s = m->getSettings();
  if (!commandLine.displayRelaxations && !(s && s->isRunDisplayRelaxations())) return;
  std::cout << "RELAXATIONS to obtain a feasible problem: " << std::endl;
  m->printRelaxation(std::cout);
  std::cout << "RELAXATIONS done." << std::endl << std::endl;
  doPostProcess();
}

void QorKalRunZtrLp::printConflicts() {
  QorKalModelI* m = model.impl();
  QorKalSettingsI* s = m->getSettings();
  if (!commandLine.displayConflicts && !(s && s->isRunDisplayConflicts())) return;
  std::cout << "CONFLICT in the infeasible problem: " << std::endl;
  m->printConflict(std::cout);
  std::cout << "CONFLICT done." << std::endl << std::endl;
}

void QorKalRunZtrLp::displayElements() {
  if (!commandLine.displayElements || !model.getImpl()) return;
  QorKalModelI* m = model.impl();
  QorKalSolutionGetterI* getter = m->getCurrentSolutionGetter();
  bool available = getter && getter->isSolutionAvailable();
  QorKalElementTableIterator* it = m->makeElementIterator(1);
  for (; it->ok(); ++*it) {
    QorKalElementI* e = **it;
    std::cout << "  " << e->getName() << ": ";
    if (!available && (e->isDecisionVariable() || e->isDecisionExpression()))
      std::cout << "(no solution available)";
    else
      QorKalDisplayElementValue(*e, std::cout);
    std::cout << std::endl;
  }
  delete it;
  trace("display elements");
}

void QorKalRunZtrLp::jupyter() {
  if (!commandLine.notebookOutput) return;
  if (commandLine.notebookFile) {
    std::ofstream out(commandLine.notebookFile, std::ios::out | std::ios::trunc);
    if (!out) return;
    jupyter(out);
  } else {
    jupyter(std::cout);
  }
}

void QorKalRunZtrLp::jupyter(std::ostream& out) {
  QorKalModelI* m = model.impl();
  QorEnvI* e = m->getAlgoEnv() ? m->getAlgoEnv() : env.getImpl();
  QorKalDataSerializerI* serializer = new (e) QorKalDataSerializerI(e, out, nullptr);
  QorKalElementTableIterator* it = m->makeElementIterator(1);
  for (; it->ok(); ++*it) {
    QorKalElementI* element = **it;
    if (element->isPostProcessing() && element->isDiscreteDataCollection()) serializer->printElement(*element);
  }
  out.flush();
  delete it;
  delete serializer;
}

// ---- Engine log and external call options ----

void QorKalRunZtrLp::installEngineLog(QorAlgorithmI& algorithm, const char* fileName) {
  engineLogOut = new std::ofstream(fileName, std::ios::out | std::ios::trunc);
  engineLogBuffer.reset(new tee_streambuf(algorithm.out().rdbuf(), engineLogOut->rdbuf()));
  engineLogTee = new std::ostream(engineLogBuffer.get());
  algorithm.setOut(*engineLogTee);
}

void QorKalRunZtrLp::setExternalCallOptions() {
  static char kalRoot[4096], wemRoot[4096], javaArgs[4096];
  if (commandLine.kalRootOverride)
    setEnvironmentVariable("KALROOT_OVERRIDE", commandLine.kalRootOverride, kalRoot, sizeof kalRoot);
  if (commandLine.wemRootOverride)
    setEnvironmentVariable("WEMROOT_OVERRIDE", commandLine.wemRootOverride, wemRoot, sizeof wemRoot);
  if (commandLine.wemsJavaArgs)
    setEnvironmentVariable("WEMS_JAVA_ARGS", commandLine.wemsJavaArgs, javaArgs, sizeof javaArgs);
}

// ---- Element values ----

void QorKalDisplayElementValue(const QorKalElementI& element, std::ostream& out) {
  if (element.isInternalData() || element.isExternalData() || element.isDecisionVariable() ||
      element.isDecisionExpression()) {
    std::ostringstream text;
    QorKalDataSerializerI* serializer = nullptr;
    try {
      serializer = new (element.getEnv()) QorKalDataSerializerI(element.getEnv(), text, nullptr);
      serializer->setOutputLimit(1313);
      element.printValue(*serializer);
      delete serializer;
      out << text.str();
      return;
    } catch (const OutputLimitReached&) {
      delete serializer;
      out << text.str() << " ...";
      return;
    } catch (const QorKalExceptionImpl&) {
      delete serializer;
    } catch (const QorException& e) {
      delete serializer;
      out << "'" << e.getMessage() << "' ";
    } catch (...) {
      delete serializer;
      out << "(error)";
    }
  } else if (element.getElementType() == QorKalElementType::ConstraintMap) {
    out << "(empty)";
    return;
  }
  const QorKalValue& v = element.getInternalValue();
  if (v.getTag() == QorKalValue::POINTER && v.getPointer()) {
    const QorRttiEnvObjectI* object = static_cast<const QorRttiEnvObjectI*>(v.getPointer());
    QorKalPrinterI* printer = new (element.getEnv()) QorKalPrinterI(element.getEnv());
    try {
      printer->printOther(out, object);
    } catch (...) {
      delete printer;
      throw;
    }
    delete printer;
  }
}

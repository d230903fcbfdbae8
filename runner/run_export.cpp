// What a run writes besides the solver's input: the constraint outline after
// loading, and after generation the exports, dumps and expansions.
#include <iomanip>
#include <iostream>
#include <sstream>

#include "language/builder/factory.h"
#include "language/elements/front_support.h"
#include "language/elements/model_definition.h"
#include "language/elements/model_source.h"
#include "language/instance/model.h"
#include "language/instance/run_configuration.h"
#include "language/messages/location.h"
#include "language/printer/printer.h"
#include "language/run/settings.h"
#include "language/typecheck/outline.h"
#include "language/util/kal_utils.h"
#include "language/util/scoped_imbue.h"
#include "mip/solver/solver.h"
#include "modelling/env/env.h"
#include "modelling/env/exceptions.h"
#include "modelling/objects/model.h"
#include "modelling/xml/xml_context.h"
#include "runner/command_line.h"
#include "runner/run_driver.h"

namespace {

// Prints the outline nodes indented by their depth.
class MyOutline : public QorKalConstraintOutlineI {
public:
  MyOutline(const QorKalAst& ast, std::ostream& out, QorEnvI* env) : QorKalConstraintOutlineI(ast), out(out), env(env) {}
  void pushNode(const char* name, const QorKalSrcLoc& location) override {
    out << std::setw(4 * depth + 1) << ' ' << "'" << name << "' at " << location.toLocation(env) << std::endl;
    ++depth;
  }
  void popNode() override { --depth; }

private:
  std::ostream& out;
  QorEnvI* env;
  int depth = 0;
};

bool isCompiledSource(QorKalModelI* m) {
  QorKalModelDefinitionI* d = m ? m->getModelDefinition() : nullptr;
  const QorKalModelSourceI* s = d ? d->getModelSource() : nullptr;
  return s && s->isCompiled();
}

}  // namespace

void QorKalRunZtrLp::printOutline() {
  if (!commandLine.showOutline || !runConfiguration || !runConfiguration->hasModelDefinition()) return;
  std::cout << "--- Constraint Outline" << std::endl;
  QorKalModelDefinitionI* definition =
      model.getImpl() ? model.getImpl()->getModelDefinition() : runConfiguration->getModelDefinition();
  if (QorKalAst* ast = definition->getAst()) {
    MyOutline outline(*ast, std::cout, env.getImpl());
    QorKalScopedImbue imbue(std::cout, "C");
    outline.generateOutline(0);
  }
  std::cout << "---" << std::endl;
}

void QorKalRunZtrLp::exportModel() {
  QorKalModelI* m = model.impl();
  QorKalSettingsI* s = m->getSettings();
  const char* extension = s ? s->getRunEngineExportExtension() : nullptr;
  if (extension && *extension) {
    const char* source = m->getSourceName();
    std::string name = QorKalBaseName(std::string(source ? source : "")) + "." + extension;
    std::string file = QorKalBuildSourceName(name, source ? source : "");
    if (m->hasVorax())
      m->getVorax()->exportModel(file.c_str());
    else
      throw QorWrongUsage("The constraint engine is not part of this build.");
    trace("export model", file.c_str());
  }
  if (commandLine.exportFile) {
    if (isCompiledSource(m)) throw QorEncryptedModelException();
    if (!m->hasVorax()) throw QorWrongUsage("The constraint engine is not part of this build.");
    m->getVorax()->exportModel(commandLine.exportFile);
    trace("export model", commandLine.exportFile);
  }
}

void QorKalRunZtrLp::dumpModel() {
  QorKalModelI* m = model.impl();
  if (!commandLine.dumpFile || m->hasVorax()) return;
  if (isCompiledSource(m)) throw QorEncryptedModelException();
  throw QorWrongUsage("The constraint engine is not part of this build.");
}

void QorKalRunZtrLp::exportXml() {
  if (!commandLine.xmlExportFile) return;
  if (isCompiledSource(model.impl())) throw QorWrongUsage("can not export this compiled model to xml");
  QorModel expanded(env);
  expanded.expand(QorExtractable(model.impl()->getModel()));
  QorXmlContext context(env);
  context.setWriteMode(1);
  bool written = false;
  try {
    written = context.writeModel(expanded, commandLine.xmlExportFile);
  } catch (...) {
    context.end();
    expanded.end();
    throw;
  }
  if (written) {
    expanded.end();
    context.end();
    trace("export XML", commandLine.xmlExportFile);
    return;
  }
  env.getImpl()->out() << "Model has not been written" << std::endl
                       << "The problem comes from the class: "
                       << (context.getWriteError() ? context.getWriteError() : "") << std::endl;
  context.end();
  expanded.end();
  throw DoneException(10);
}

void QorKalRunZtrLp::expandAll() {
  if (!commandLine.expandAll) return;
  QorKalPrinterI* printer = new (env.getImpl()) QorKalPrinterI(env.getImpl());
  try {
    QorKalExpandAll(printer, std::cout, model.impl()->getModel(), 1, 0, 0);
  } catch (...) {
    delete printer;
    throw;
  }
  delete printer;
  trace("expand");
}

long QorKalExpandAll(QorKalPrinterI* printer, std::ostream& out, QorModelI* model, long expandTop,
                     long expandNested, long depth) {
  if (!printer) throw QorKalImplMissing(__FILE__, __LINE__);
  long failures = 0;
  if (!model) return 0;
  QorEnvI* env = model->getEnv();
  for (QorModelI::Iterator it(model); it.ok(); ++it) {
    QorExtractableI* object = *it;
    if (depth == 0) {
      out << std::endl << "--- expanding at ";
      if (QorKalKorvelFactory::HasLocation(object)) out << QorKalKorvelFactory::GetLocation(object);
      out << std::endl;
      printer->printOther(out, object);
      out << std::endl;
    } else if (expandTop != 0 || expandNested != 0) {
      out << std::setw(4 * depth) << " | ";
      printer->printOther(out, object);
      out << std::endl;
    }
    QorModel fresh{QorEnv(env)};
    try {
      long before = fresh.getImpl()->getSize();
      fresh.expand(QorExtractable(object));
      if (fresh.getImpl()->getSize() != before)
        failures += QorKalExpandAll(printer, out, fresh.getImpl(), expandTop, expandNested, depth + 1);
    } catch (const QorException& e) {
      out << std::endl << std::setw(4 * depth) << " | " << "### Ignoring KORVEL exception: ";
      e.print(out);
      ++failures;
    }
    fresh.getImpl()->end();
  }
  return failures;
}

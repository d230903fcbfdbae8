// Solution getters of a model instance, the solution print and results text,
// result publishing and the data exports.
#include <cmath>
#include <ctime>
#include <fstream>
#include <iostream>
#include <ostream>

#include "language/elements/element_table.h"
#include "language/elements/element_view.h"
#include "language/elements/model_definition.h"
#include "language/elements/model_source.h"
#include "language/instance/model.h"
#include "language/instance/prefix_stream.h"
#include "language/instance/result_publisher.h"
#include "language/instance/solution_getter.h"
#include "language/messages/error_handler.h"
#include "language/messages/messages.h"
#include "language/printer/profiler.h"
#include "language/run/settings.h"
#include "language/util/kal_utils.h"
#include "mip/solver/solver.h"
#include "modelling/env/env.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/extractable.h"
#include "src/data/serializer.h"
#include "vorax/include/vorax.h"

namespace {

void PrintDecisionVariable(QorKalDataSerializerI& serializer, QorKalElementTableElementI& element,
                           EvaluatingExtractableSerializer& values) {
  void* pointer = element.getInternalValue().getPointer();
  serializer.startElement(element.getName(), 0);
  serializer.setNoSeparator();
  if (element.isMap()) {
    serializer.printArray(static_cast<const QorMapI*>(pointer), &values);
  } else {
    QorExtractable var(static_cast<QorExtractableI*>(pointer));
    values.printExtractable(var, serializer);
  }
  serializer.endElement();
}

}  // namespace

// ---------------------------------------------------------------- solution getters

void QorKalModelI::checkSolutionAvailable() {
  bool ok = _model && (_generated || _loaded) && getCurrentSolutionGetter()->isSolutionAvailable();
  if (!ok) throw NoSolutionAvailable();
}

void QorKalModelI::resetSolutionGetter() {
  _currentSolutionGetter = nullptr;
  delete _callbackSolutionGetter;
  _callbackSolutionGetter = nullptr;
  clearElementCache(1L);
}

void QorKalModelI::setZeroSolutionGetter() {
  getDefaultSolutionGetter();
  if (!_zeroSolutionGetter) _zeroSolutionGetter = new (getAlgoEnv()) ZeroSolutionGetter(getAlgoEnv(), nullptr, nullptr);
  _currentSolutionGetter = _zeroSolutionGetter;
  clearElementCache(1L);
}

void QorKalModelI::setStatusSolutionGetter(int64_t solutionAvailable, int64_t warnObsolete) {
  if (_statusSolutionGetter) {
    resetSolutionGetter();
    delete _statusSolutionGetter;
    _statusSolutionGetter = nullptr;
  }
  QorKalSolutionGetterI* wrapped = getCurrentSolutionGetter();
  _statusSolutionGetter = new (getAlgoEnv()) StatusSolutionGetter(wrapped, solutionAvailable, warnObsolete);
  _currentSolutionGetter = _statusSolutionGetter;
  clearElementCache(1L);
}

void QorKalModelI::setMIPInfoSolutionGetter(QorKalIncumbentSourceI& source) {
  if (!_callbackSolutionGetter)
    _callbackSolutionGetter = new (getAlgoEnv()) CallbackSolutionGetter(getAlgoEnv(), _algorithm, this);
  static_cast<CallbackSolutionGetter*>(_callbackSolutionGetter)->setInfoCallback(&source);
  getDefaultSolutionGetter();
  if (_currentSolutionGetter == _callbackSolutionGetter) return;
  _currentSolutionGetter = _callbackSolutionGetter;
  clearElementCache(1L);
}

bool QorKalModelI::setPoolSolution(int64_t index) {
  if (!hasVorax()) return false;
  if (index < 0) {
    resetSolutionGetter();
    return true;
  }
  auto* vorax = static_cast<QorVoraxI*>(_algorithm);
  if (!vorax) return false;
  int64_t count = VRXLgetsolnpoolnumsolns(vorax->getVoraxEnv(), vorax->getVoraxLP());
  if (index >= count) return false;
  if (!_poolSolutionGetter) _poolSolutionGetter = newDefaultSolutionPoolGetter();
  if (!_poolSolutionGetter) return false;
  getDefaultSolutionGetter();
  _currentSolutionGetter = _poolSolutionGetter;
  clearElementCache(1L);
  _poolSolutionGetter->setPoolIndex(index);
  return true;
}

// ---------------------------------------------------------------- solution print

void QorKalModelI::printSolution(std::ostream& os, const char* header) {
  checkSolutionAvailable();
  QorEnvI* env = getAlgoEnv();
  QorKalSolutionGetterI* getter = getCurrentSolutionGetter();
  if (header) delete new (env) QorKalDataSerializerI(env, *_settings, os, header);
  QorKalDataSerializerI* serializer = nullptr;
  auto* values = new (env) EvaluatingExtractableSerializer(env, getter, isConvertAllIntVars());
  QorKalElementTableIterator* it = makeElementIterator(1);
  try {
    if (it) {
      {
        prefix_ostream comment(os.rdbuf(), "// ", 3);
        getter->printSolutionTitle(comment, 1);
        comment.flush();
      }
      os << std::endl;
      // Made after the title, so that its line layout starts on a fresh line.
      serializer = new (env) QorKalDataSerializerI(env, *_settings, os, nullptr);
      if (isConvertAllIntVars()) serializer->printComment("all integer decision variables converted to float");
      for (; it->ok(); ++*it) {
        auto* element = static_cast<QorKalElementTableElementI*>(**it);
        if (element && element->isDecisionVariable()) PrintDecisionVariable(*serializer, *element, *values);
      }
    }
  } catch (...) {
    delete it;
    delete values;
    delete serializer;
    throw;
  }
  delete it;
  delete values;
  delete serializer;
  os.flush();
}

void QorKalModelI::exportResultsInText(std::ostream& os) {
  printSolution(os, nullptr);
  os << std::endl;
  QorEnvI* env = getAlgoEnv();
  QorKalDataSerializerI* serializer = new (env) QorKalDataSerializerI(env, *_settings, os, nullptr);
  QorKalElementTableIterator* it = makeElementIterator(1);
  try {
    if (it)
      for (; it->ok(); ++*it) {
        auto* element = static_cast<QorKalElementTableElementI*>(**it);
        if (element && element->isPostProcessing() && element->isDiscreteDataCollection())
          serializer->printElement(*element);
      }
  } catch (...) {
    delete it;
    delete serializer;
    throw;
  }
  delete it;
  delete serializer;
  os.flush();
}

void QorKalModelI::saveResultsInText(const char* path) {
  std::ofstream out;
  if (path) out.open(path, std::ios::out | std::ios::trunc);
  if (!out) {
    // Nothing can be written; the solution is still checked first.
    checkSolutionAvailable();
    return;
  }
  exportResultsInText(out);
  out.close();
}

// ---------------------------------------------------------------- publishing

void QorKalModelI::addResultPublisher(QorKalResultPublisherI* publisher) {
  if (publisher) _resultPublishers.push_back(publisher);
}

void QorKalModelI::addTableResultPublisher(QorKalResultPublisherI* publisher) {
  addResultPublisher(publisher);
  if (publisher) _tableResultPublishers.push_back(publisher);
}

void QorKalModelI::publishResults() {
  for (QorKalResultPublisherI* publisher : _resultPublishers) {
    if (!publisher) throw QorKalAssertFailed(__FILE__, __LINE__);
    bool profiled = _settings->getProfiler() != nullptr;
    if (profiled) _settings->enterProfilerSection(QorKalProfilerI::PUBLISH_RESULTS, publisher->getResultPublisherName());
    try {
      publisher->setKalModel(this);
      publisher->setErrorHandler(getErrorHandler());
      publisher->publish();
    } catch (...) {
      if (profiled) _settings->exitProfilerSection(QorKalProfilerI::PUBLISH_RESULTS);
      throw;
    }
    if (profiled) _settings->exitProfilerSection(QorKalProfilerI::PUBLISH_RESULTS);
  }
}

// ---------------------------------------------------------------- data exports

void QorKalModelI::printData(const char* setting, const char* operation, bool external) {
  if (!setting) return;
  if (QorKalIsRunOnServer()) {
    getErrorHandler()->warning(QorKalMessageImpl(QorKalMessages::CLOUD_UNSUPPORTED_WRITE_OP, operation, setting),
                               QorKalLocationI::UNKNOWN);
    return;
  }
  const QorKalModelSourceI* source = _definition->getModelSource();
  if (source && source->isCompiled()) throw QorEncryptedModelException();
  long precision = _settings->getDisplayPrecision();
  _settings->setDisplayPrecision(-1);
  try {
    if (setting[0] == '-') {
      if (external)
        printExternalData(std::cout, nullptr);
      else
        printInternalData(std::cout, nullptr);
    } else {
      const char* file = QorKalBuildSourceName(getEnv(), setting, _path ? _path : "");
      std::ofstream out(file, std::ios::out | std::ios::trunc);
      if (out) {
        if (external)
          printExternalData(out, getName());
        else
          printInternalData(out, getName());
      }
    }
  } catch (...) {
    _settings->setDisplayPrecision(precision);
    throw;
  }
  _settings->setDisplayPrecision(precision);
}

void QorKalModelI::printExternalData() {
  printData(_settings->getExportExternalData(), "print external data", true);
}

void QorKalModelI::printInternalData() {
  printData(_settings->getExportInternalData(), "print internal data", false);
}

void QorKalModelI::printExternalData(std::ostream& out, const char* name) {
  getModel();
  QorEnvI* env = getAlgoEnv();
  QorKalDataSerializerI* serializer = new (env) QorKalDataSerializerI(env, *_settings, out, name);
  QorKalElementTableIterator* it = makeElementIterator(1);
  try {
    if (it)
      for (; it->ok(); ++*it) {
        auto* element = static_cast<QorKalElementTableElementI*>(**it);
        if (element && _elementTable->isExternalData(element->getName())) serializer->printElement(*element);
      }
  } catch (...) {
    delete it;
    delete serializer;
    throw;
  }
  delete it;
  delete serializer;
  out.flush();
}

void QorKalModelI::printInternalData(std::ostream& out, const char* name) {
  getModel();
  QorEnvI* env = getAlgoEnv();
  QorKalDataSerializerI* serializer = new (env) QorKalDataSerializerI(env, *_settings, out, name);
  QorKalElementTableIterator* it = makeElementIterator(1);
  try {
    if (it)
      for (; it->ok(); ++*it) {
        auto* element = static_cast<QorKalElementTableElementI*>(**it);
        if (element && _elementTable->isInternalData(element->getName()) && !element->isDecisionVariable() &&
            !element->isDecisionExpression())
          serializer->printElement(*element);
      }
  } catch (...) {
    delete it;
    delete serializer;
    throw;
  }
  delete it;
  delete serializer;
  out.flush();
}

// ---------------------------------------------------------------- problem files

namespace {

// A library environment and problem read from a file, released on every way out.
struct ProblemFile {
  vrxenv* env = nullptr;
  vrxlp* lp = nullptr;
  bool open(const char* file, const char* name) {
    int status = 0;
    env = VRXLopenVORAX(&status);
    if (!env || status) return false;
    lp = VRXLcreateprob(env, &status, name ? name : "");
    if (!lp || status) return false;
    return VRXLreadcopyprob(env, lp, file, nullptr) == 0;
  }
  ~ProblemFile() {
    if (lp) VRXLfreeprob(env, &lp);
    if (env) VRXLcloseVORAX(&env);
  }
};

}  // namespace

void QorKalFormatExportFile(const char* file, const char* problemName) {
  ProblemFile problem;
  if (!problem.open(file, problemName)) return;
  VRXchgprobname(problem.env, problem.lp, problemName ? problemName : "");
  VRXLwriteprob(problem.env, problem.lp, file, nullptr);
}

bool QorKalRemoveVarExportFile(const char* file, const char* problemName, const char* columnName) {
  ProblemFile problem;
  if (!problem.open(file, problemName)) return false;
  int index = -1;
  if (VRXgetcolindex(problem.env, problem.lp, columnName, &index) != 0 || index < 0) return false;
  if (VRXdelcols(problem.env, problem.lp, index, index) != 0) return false;
  VRXchgprobname(problem.env, problem.lp, problemName ? problemName : "");
  return VRXLwriteprob(problem.env, problem.lp, file, nullptr) == 0;
}

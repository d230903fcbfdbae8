// Extraction of a loaded model into its algorithm, the relaxation of integer
// variables, and the debug warnings given after extraction.
#include <string>
#include <vector>

#include "engine/api/qordefkalcpextr.h"
#include "engine/api/qorsolver.h"
#include "language/arrays/kal_object.h"
#include "language/arrays/map.h"
#include "language/builder/loader.h"
#include "language/elements/element_table.h"
#include "language/elements/element_view.h"
#include "language/elements/model_definition.h"
#include "language/instance/forall_count.h"
#include "language/instance/label_callback.h"
#include "language/instance/lp_extractors.h"
#include "language/instance/model.h"
#include "language/messages/error_handler.h"
#include "language/messages/messages.h"
#include "language/run/settings.h"
#include "mip/solver/solver.h"
#include "modelling/collections/collection.h"
#include "modelling/constraints/forall.h"
#include "modelling/env/env.h"
#include "modelling/expr/conversion.h"
#include "modelling/expr/num_var.h"
#include "modelling/objects/model.h"

namespace {

// The constraint solver a model using the constraint engine extracts into.
QorCPI* cpOf(QorAlgorithmI* algorithm, QorKalModelDefinitionI* definition) {
  if (!algorithm) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorCPI* cp = QorCP::FromAlgorithm(algorithm).getImpl();
  if (!cp) throw QorKalModelI::AlgorithmMismatch("VORAX", definition->getAlgorithmName());
  return cp;
}

// The language's extractor plug-in and helper, added once per solver.
void addLanguageExtractor(QorCPI* cp) { AddZTRKALCPExtractor(cp); }

template <class F>
void ForEachCell(const QorMapI* map, F f) {
  if (!map) throw QorWrongUsage("ASSERT FAILED: QorMap: Using empty handle");
  long n = map->getSize();
  if (map->getNbDim() >= 2) {
    for (long i = 0; i < n; ++i) ForEachCell(map->getSubMap(i), f);
  } else {
    for (long i = 0; i < n; ++i) f(map->getAtAbsoluteIndex(i));
  }
}

}  // namespace

void QorKalModelI::generate(QorKalLabelCallbackI& callback) {
  if (_generated) throw QorKalAssertFailed(__FILE__, __LINE__);
  _labelCallback = &callback;
  _ownsLabelCallback = false;
  generate();
}

void QorKalModelI::internalExtract() {
  QorKalLoader* loader = getLoader();
  bool delayed = _delayExtraction && _definition->isUsingCP();
  if (delayed) {
    QorCPI* cp = cpOf(_algorithm, _definition);
    addLanguageExtractor(cp);
    _algorithm->getModelEvaluator();
    if (_algorithm->getModel() != _model && !_algorithm->uses(_model->getId())) _algorithm->setModel(_model);
    // The engine reaches the bound model through its model interface.
    cp->setUserModel(_model);
    _labelCallback = nullptr;
    _ownsLabelCallback = false;
    _generated = true;
    if (!_algorithm->getExtractCallback())
      _algorithm->setExtractCallback(new (getEnv()) QorKalExtractCallbackI(getEnv(), this));
    return;
  }

  QorKalLabelCallbackI* made = nullptr;
  if (loader->isLabelsUsed() && !_labelCallback) {
    made = new (getAlgoEnv()) NopLabelCallback(getAlgoEnv());
    _labelCallback = made;
  }
  if (_labelCallback && loader->isLabelsUsed()) _labelCallback->resolveConstraints(*getElementTable());
  bool activated = false;
  try {
    if (_labelCallback) {
      if (!_algorithm) throw QorKalAssertFailed(__FILE__, __LINE__);
      if (!_labelCallback->isActive()) {
        _labelCallback->activate(*_algorithm);
        activated = true;
      }
    }
    if (_parent) {
      _parent->getModel()->add(_model);
    } else if (_algorithm && _definition->isUsingCP()) {
      QorCPI* cp = cpOf(_algorithm, _definition);
      addLanguageExtractor(cp);
      _algorithm->getModelEvaluator();
      cp->load(_model);
    } else if (_algorithm) {
      if (auto* vorax = dynamic_cast<QorVoraxI*>(_algorithm)) setExtractorsOnVorax(vorax);
      _algorithm->loadWithoutClear(_model);
    } else {
      throw QorKalAssertFailed(__FILE__, __LINE__);
    }
    detectWarnings();
  } catch (...) {
    if (_labelCallback && activated) _labelCallback->deactivate();
    if (made) {
      made->deactivate();
      delete made;
    }
    _labelCallback = nullptr;
    throw;
  }
  if (made) {
    made->deactivate();
    delete made;
  }
  _labelCallback = nullptr;
  _generated = true;
}

// ---------------------------------------------------------------- delayed extraction

QorKalExtractCallbackI::~QorKalExtractCallbackI() {
  QorAlgorithmI* algorithm = _model && _model->hasAlgorithm() ? _model->getAlgorithm() : nullptr;
  if (algorithm && algorithm->getExtractCallback() == this) algorithm->setExtractCallback(nullptr);
}

void QorKalExtractCallbackI::prepareExtraction() {
  if (_prepared) return;
  _prepared = true;
  QorKalModelI* m = _model;
  if (!m->_labelCallback) {
    m->_labelCallback = new (m->getEnv()) NopLabelCallback(m->getEnv());
    m->_ownsLabelCallback = true;
  }
  QorKalLoader* loader = m->getLoader();
  if (loader->isLabelsUsed()) m->_labelCallback->resolveConstraints(*m->getElementTable());
  if (!m->_labelCallback->isActive()) m->_labelCallback->activate(*m->getAlgorithm());
}

// ---------------------------------------------------------------- integer relaxation

void QorKalModelI::convertAllIntVars() {
  load(0);
  if (_conversionModel) return;
  if (!_model) throw QorKalAssertFailed(__FILE__, __LINE__);
  QorKalElementTableIterator* it = makeElementIterator(1);
  if (!it) return;
  QorEnvI* env = getAlgoEnv();
  _conversionModel = new (env) QorModelI(env, "convertAllIntVars");
  long count = 0;
  try {
    for (; it->ok(); ++*it) {
      auto* element = static_cast<QorKalElementTableElementI*>(**it);
      if (!element || !element->isDecisionVariable()) continue;
      int kind = element->getElementType();
      void* pointer = element->getInternalValue().getPointer();
      if (kind == 1 && pointer) {
        auto* var = static_cast<QorNumVarI*>(pointer);
        _conversionModel->add(new (env) QorConversionI(env, QorNumVar(var), QORFLOAT, "relax"));
        ++count;
      } else if (kind == 6 && pointer) {
        auto* map = static_cast<const QorMapI*>(pointer);
        if (map->getTotalSize() <= 0) continue;
        QorNumVarArray vars(QorEnv(env), 0);
        ForEachCell(map, [&](const QorKalObject& cell) {
          if (cell.isObject() && cell.getPointer()) vars.add(QorNumVar(static_cast<QorNumVarI*>(cell.getPointer())));
        });
        count += vars.getSize();
        if (vars.getSize() > 0)
          _conversionModel->add(new (env) QorConversionI(env, vars, QORFLOAT, "relax"));
        else
          vars.end();
      }
    }
  } catch (...) {
    delete it;
    throw;
  }
  delete it;
  if (count > 0) _model->add(_conversionModel);
}

void QorKalModelI::unconvertAllIntVars() {
  if (!_conversionModel || !_model) return;
  _model->remove(_conversionModel);
  _conversionModel->end();
  _conversionModel = nullptr;
}

// ---------------------------------------------------------------- debug warnings

void QorKalModelI::detectWarnings() {
  if (!_settings->isWithDebugInfo()) return;
  _settings->setWithWarnings(1);
  QorKalErrorHandlerI* handler = getErrorHandler();
  QorKalElementTableIterator* it = makeElementIterator(1);
  if (!it) return;
  struct Count {
    std::string name;
    long count;
    long total;
  };
  std::vector<Count> unused, empty;
  long total = 0, unusedTotal = 0;
  try {
    for (; it->ok(); ++*it) {
      auto* element = static_cast<QorKalElementTableElementI*>(**it);
      if (!element || !element->isMap()) continue;
      auto* map = static_cast<const QorMapI*>(element->getInternalValue().getPointer());
      if (!map) continue;
      int kind = element->getElementType();
      const char* name = map->getName() ? map->getName() : element->getName();
      if (element->isDecisionVariable()) {
        long n = 0;
        ForEachCell(map, [&](const QorKalObject& cell) {
          auto* var = cell.isObject() ? static_cast<QorExtractableI*>(cell.getPointer()) : nullptr;
          if (!var || !_algorithm || !_algorithm->uses(var->getId())) ++n;
        });
        long size = map->getTotalSize();
        total += size;
        unusedTotal += n;
        if (n > 0) unused.push_back({name, n, size});
      } else if (kind >= 9 && kind <= 12) {
        long n = 0;
        ForEachCell(map, [&](const QorKalObject& cell) {
          auto* set = cell.isObject() ? static_cast<QorDiscreteDataCollectionI*>(cell.getPointer()) : nullptr;
          if (!set || set->getSize() == 0) ++n;
        });
        if (n > 0) empty.push_back({name, n, map->getTotalSize()});
      }
    }
  } catch (...) {
    delete it;
    throw;
  }
  delete it;
  handler->warning(QorKalMessageImpl(QorKalMessages::ELEMENT_WARNING_DEBUG3, std::to_string((int)total),
                                     std::to_string((int)(total - unusedTotal))),
                   QorKalLocationI::UNKNOWN);
  for (const Count& c : unused)
    handler->warning(QorKalMessageImpl(QorKalMessages::ELEMENT_WARNING_DEBUG, c.name, std::to_string((int)c.count),
                                       std::to_string((int)c.total)),
                     QorKalLocationI::UNKNOWN);
  for (const Count& c : empty)
    handler->warning(QorKalMessageImpl(QorKalMessages::ELEMENT_WARNING_DEBUG2, c.name, std::to_string((int)c.count),
                                       std::to_string((int)c.total)),
                     QorKalLocationI::UNKNOWN);
  if (_definition->isUsingCP()) return;
  // Instances per forall, unnamed foralls by their place among the foralls.
  QorCountForAllIterationVisitor counts(_model);
  const std::vector<QorForAllI*>& foralls = counts.getForAlls();
  for (size_t i = 0; i < foralls.size(); ++i) {
    long k = counts.getCountedIndex(foralls[i]);
    if (k < 0) continue;
    const char* name = foralls[i]->getName();
    std::string shown = name ? std::string(name) : std::to_string((int)(i + 1));
    handler->warning(QorKalMessageImpl(QorKalMessages::ELEMENT_WARNING_DEBUG4, shown,
                                       std::to_string((int)(counts.getLastPositions()[k] + 1))),
                     QorKalLocationI::UNKNOWN);
  }
}

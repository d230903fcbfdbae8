// A tree-search engine over a small layer model: its conversion makes one
// engine variable per layer variable and posts the model's constraints.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/engine/engine.h"
#include "engine/core/engine/int_objective.h"
#include "engine/core/instance/cpi.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/vars/int_exp.h"
#include "engine/core/vars/int_handles.h"
#include "engine/model/catalog/catalog.h"
#include "engine/model/errors/reporter.h"
#include "engine/model/model.h"
#include "engine/model/var_nodes.h"
#include "engine/model/convert/conversion.h"

namespace kal_test {

using Vars = std::vector<QacZTRIntVarI*>;

class ModelEngine : public QacCPEngineI {
 public:
  using Build = std::function<void(ModelEngine*, const Vars&)>;
  ModelEngine(QacCPI* cpi, QacAllocator* allocator, std::vector<QacLaIntVar*> nodes, Build build)
      : QacCPEngineI(cpi, allocator, -1, nullptr), _nodes(std::move(nodes)), _build(std::move(build)) {}

  void convert(QacLaModel* model) override {
    if (_built) return QacCPEngineI::convert(model);
    _built = true;
    ++conversions;
    for (QacLaIntVar* node : _nodes) {
      QacZTRIntVarI* var = node->hasList()
                               ? QacZTRNewIntVar(getManager(), node->getValueCount(), node->getValues(), nullptr)
                               : QacZTRNewIntVar(getManager(), node->getLB(), node->getUB(), nullptr);
      getConverter()->setConversion(node, getConverter()->newConversion(QacLaCPConversion(var, node)));
      registerModelVar(node, nullptr);
      vars.push_back(var);
    }
    if (_build) _build(this, vars);
    afterConversionCallback();
  }

  Vars vars;
  int conversions = 0;

 private:
  std::vector<QacLaIntVar*> _nodes;
  Build _build;
  bool _built = false;
};

// Calls a function for one search-information type.
class FnCallback : public QacEngineCallbackI {
 public:
  explicit FnCallback(std::function<void(long)> fn) : _fn(std::move(fn)) {}
  void invoke(long type, QacSearchInfo*) override { _fn(type); }

 private:
  std::function<void(long)> _fn;
};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { _handlers.fill(nullptr); }
  ~EngineTest() override { engine.reset(); }

  // Layer variables over [lo, hi] each.
  std::vector<QacLaIntVar*> layerVars(const std::vector<std::pair<long, long>>& domains) {
    std::vector<QacLaIntVar*> nodes;
    for (auto [lo, hi] : domains) nodes.push_back(model.createIntVar(lo, hi, 0, nullptr));
    return nodes;
  }
  QacLaIntVar* listVar(std::vector<long> values) {
    return model.createIntVar(values.front(), values.back(), static_cast<long>(values.size()), values.data());
  }
  ModelEngine* makeEngine(std::vector<QacLaIntVar*> nodes, ModelEngine::Build build) {
    engine = std::make_unique<ModelEngine>(&cpi, &allocator, std::move(nodes), std::move(build));
    return engine.get();
  }
  // Routes `type` to fn from now on.
  void on(long type, std::function<void(long)> fn) {
    _callbacks.push_back(std::make_unique<FnCallback>(std::move(fn)));
    _handlers[type] = _callbacks.back().get();
    _map._handlers = _handlers.data();
    _map._size = QacSearchInfoType::Count;
    engine->setOutputCallbackMap(&_map);
  }
  // Every solution of a full search, as the values of the engine variables.
  std::vector<std::vector<long>> allSolutions() {
    std::vector<std::vector<long>> found;
    engine->startSearch();
    while (engine->searchNext()) {
      std::vector<long> values;
      for (QacZTRIntVarI* v : engine->vars) values.push_back(v->getValue());
      found.push_back(values);
    }
    engine->endSearch();
    return found;
  }

  QacLaCatalog catalog;
  QacLaErrorReporter reporter;
  QacLaModel model{&catalog, &reporter, "engine"};
  QacFastAllocator allocator{nullptr, "test"};
  QacCPI cpi;
  std::unique_ptr<ModelEngine> engine;

 private:
  std::array<QacEngineCallbackI*, QacSearchInfoType::Count> _handlers;
  std::vector<std::unique_ptr<FnCallback>> _callbacks;
  QacEngineCallbackMapI _map;
};

}  // namespace kal_test

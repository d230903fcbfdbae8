// The lazy initialisers that the loader records for declared elements. Each
// evaluates syntax nodes through the loader, in a scope of its own that sees
// only the elements declared before it.
#pragma once

#include <set>
#include <vector>

#include "language/builder/loader.h"
#include "language/types/value.h"
#include "language/arrays/map_handles.h"
#include "modelling/env/hash.h"

class QorKalLocalVarNode;
class QorKalTupleDeclarationNode;
class QorKalSolutionGetterI;

// Base of the initialisers that evaluate syntax nodes themselves.
class LoadingInitializer : public QorKalInitializer {
 public:
  LoadingInitializer(QorKalLoader& loader, const QorKalType& type, const QorKalLocationI& location);
  ~LoadingInitializer() override;

  void doInitialize(QorKalValue& value) override;
  void doReset() override;
  QorKalValue initialize() override;

  QorKalLoader& getLoader() const { return *_loader; }
  void setPostProcessing(bool on) { _postProcessing = on; }
  bool isPostProcessing() const { return _postProcessing; }
  const QorKalLoader::NameSet& getAvailableElements() const { return _available; }
  void setReferences(const QorKalNode* references) { _references = references; }
  const QorKalNode* getReferences() const { return _references; }

 protected:
  // The abort check and the location stamp that end every computation.
  void finish(QorKalValue& value);
  // The model's solution getter, for post-processing elements; none without a model.
  QorKalSolutionGetterI* solutionGetter() const;

  QorKalLoader* _loader;
  bool _scopePushed = false;
  QorKalLoader::NameSet _available;
  long _isolated = 1;
  const QorKalNode* _references = nullptr;
  bool _referencesApplied = false;
  bool _postProcessing = false;
};

// Zero of an integer, float, string or range element.
class ZeroInitializer : public LoadingInitializer {
 public:
  using LoadingInitializer::LoadingInitializer;
  void doInitialize(QorKalValue& value) override;
};

// A constraint element without value: the null object.
class ZeroConstraintInitializer : public LoadingInitializer {
 public:
  using LoadingInitializer::LoadingInitializer;
  void doInitialize(QorKalValue& value) override;
};

// The empty set of the declared type, named after the element.
class ZeroSetInitializer : public LoadingInitializer {
 public:
  ZeroSetInitializer(QorKalLoader& loader, const QorKalType& type, const QorKalLocationI& location, const char* name)
      : LoadingInitializer(loader, type, location), _name(name) {}
  void doInitialize(QorKalValue& value) override;

 private:
  const char* _name;
};

// A tuple whose every field is zero.
class ZeroTupleInitializer : public LoadingInitializer {
 public:
  using LoadingInitializer::LoadingInitializer;
  void doInitialize(QorKalValue& value) override;
};

// The array over the declared index sets, with default items.
class ZeroArrayInitializer : public LoadingInitializer {
 public:
  ZeroArrayInitializer(QorKalLoader& loader, const QorKalType& type, const QorKalLocationI& location,
                       const char* name, const QorKalNode* dimensions)
      : LoadingInitializer(loader, type, location), _name(name), _dimensions(dimensions) {}
  void doInitialize(QorKalValue& value) override;

 protected:
  // Index sets of the dimensions, evaluated in the initialiser's scope.
  void computeIndexSets(QorDiscreteDataCollectionArray& indexes);
  const char* _name;
  const QorKalNode* _dimensions;
};

// A new empty function of the declared kind.
class ZeroPiecewiseFunctionInitializer : public LoadingInitializer {
 public:
  ZeroPiecewiseFunctionInitializer(QorKalLoader& loader, const QorKalType& type, const QorKalLocationI& location,
                                   const char* name)
      : LoadingInitializer(loader, type, location), _name(name) {}
  void doInitialize(QorKalValue& value) override;

 private:
  const char* _name;
};

class ZeroStepwiseFunctionInitializer : public LoadingInitializer {
 public:
  ZeroStepwiseFunctionInitializer(QorKalLoader& loader, const QorKalType& type, const QorKalLocationI& location,
                                  const char* name)
      : LoadingInitializer(loader, type, location), _name(name) {}
  void doInitialize(QorKalValue& value) override;

 private:
  const char* _name;
};

class ZeroCumulFunctionInitializer : public LoadingInitializer {
 public:
  ZeroCumulFunctionInitializer(QorKalLoader& loader, const QorKalType& type, const QorKalLocationI& location,
                               const char* name)
      : LoadingInitializer(loader, type, location), _name(name) {}
  void doInitialize(QorKalValue& value) override;

 private:
  const char* _name;
};

// A new state function, with its transition matrix when declared with one.
class StateFunctionInitializer : public LoadingInitializer {
 public:
  StateFunctionInitializer(QorKalLoader& loader, const QorKalType& type, const QorKalLocationI& location,
                           const char* name, const QorKalNode* transition)
      : LoadingInitializer(loader, type, location), _name(name), _transition(transition) {}
  void doInitialize(QorKalValue& value) override;

 private:
  const char* _name;
  const QorKalNode* _transition;
};

// The value of an initial expression: scalars, sets, ranges, decision expressions, functions.
class SimpleInitializer : public LoadingInitializer {
 public:
  SimpleInitializer(QorKalLoader& loader, const QorKalType& type, const QorKalLocationI& location,
                    const QorKalNode& init, const char* name)
      : LoadingInitializer(loader, type, location), _init(&init), _name(name) {}
  void doInitialize(QorKalValue& value) override;
  const char* getName() const { return _name; }

 private:
  const QorKalNode* _init;
  const char* _name;
};

// The tuple value of an initial expression.
class TupleInitializer : public LoadingInitializer {
 public:
  TupleInitializer(QorKalLoader& loader, const QorKalType& type, const QorKalLocationI& location,
                   const QorKalNode& init, const char* name = nullptr)
      : LoadingInitializer(loader, type, location), _init(&init), _name(name) {}
  void doInitialize(QorKalValue& value) override;

 private:
  const QorKalNode* _init;
  const char* _name;
};

// The tuple schema of a tuple declaration.
class SchemaInitializer : public LoadingInitializer {
 public:
  SchemaInitializer(QorKalLoader& loader, const QorKalLocationI& location, const QorKalTupleDeclarationNode& node);
  void doInitialize(QorKalValue& value) override;

 private:
  const QorKalTupleDeclarationNode* _node;
};

// One decision variable.
class DecisionVariableInitializer : public LoadingInitializer {
 public:
  DecisionVariableInitializer(QorKalLoader& loader, const QorKalType& type, const QorKalLocationI& location,
                              const char* name, const QorKalNode* domain, const QorKalNode* intervalProps,
                              const QorKalNode* types)
      : LoadingInitializer(loader, type, location),
        _name(name),
        _domain(domain),
        _intervalProps(intervalProps),
        _types(types) {}
  void doInitialize(QorKalValue& value) override;

 private:
  const char* _name;
  const QorKalNode* _domain;
  const QorKalNode* _intervalProps;
  const QorKalNode* _types;
};

// An array filled from an array-valued expression.
class ExtensionArrayInitializer : public ZeroArrayInitializer {
 public:
  ExtensionArrayInitializer(QorKalLoader& loader, const QorKalType& type, const QorKalLocationI& location,
                            const char* name, const QorKalNode* dimensions, const QorKalNode& init)
      : ZeroArrayInitializer(loader, type, location, name, dimensions), _init(&init) {}
  void doInitialize(QorKalValue& value) override;

 private:
  const QorKalNode* _init;
};

// An array of decision expressions whose items are made on demand.
class DecisionExprArrayInitializer : public ZeroArrayInitializer {
 public:
  DecisionExprArrayInitializer(QorKalLoader& loader, const QorKalType& type, const QorKalLocationI& location,
                               const char* name, const QorKalNode* dimensions, const QorKalNode& item)
      : ZeroArrayInitializer(loader, type, location, name, dimensions), _item(&item) {}
  void doInitialize(QorKalValue& value) override;

 private:
  bool initializeLight(const std::vector<const char*>& names, const std::vector<const QorKalTupleExpression*>& patterns,
                       QorKalValue& value);
  const QorKalNode* _item;
};

// The array of constraints named by a label inside foralls (null outside them).
struct QorKalLabelDimensions;

class ZeroLabelInitializer : public LoadingInitializer {
 public:
  ZeroLabelInitializer(QorKalLoader& loader, const QorKalType& type, const QorKalLocationI& location,
                       const char* label, const QorKalLoader::GeneratorArray* generators);
  ~ZeroLabelInitializer() override;
  void doInitialize(QorKalValue& value) override;

  // The dimensions of one generator.
  void fillMapIndexer(QorKalLabelDimensions& dims, QorGeneratorI* generator, long count);
  const QorKalLoader::GeneratorArray& getGenerators() const { return _generators; }

 private:
  const char* _label;
  QorKalLoader::GeneratorArray _generators;
};

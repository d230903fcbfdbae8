// Array dimensions of declarations and the item-wise array initialisers:
// generated arrays, arrays of decision variables and arrays of functions.
#pragma once

#include <string>
#include <vector>

#include "language/arrays/map_handles.h"
#include "language/builder/factory.h"
#include "language/builder/loader.h"
#include "language/builder/map_helper.h"
#include "language/compiler/syntax_tree.h"
#include "language/evaluator/adv_evaluator.h"

class QorKalDimensionNode;
class QorComprehensionI;

// Visits a declaration's dimensions once: the index set, the generator and the
// index value of every dimension, in declaration order.
class DimensionsValueVisitor : public QorKalDefaultAstVisitor {
 public:
  DimensionsValueVisitor(QorKalLoader& loader, const QorKalNode* dimensions);
  ~DimensionsValueVisitor() override;
  DimensionsValueVisitor(const DimensionsValueVisitor&) = delete;
  DimensionsValueVisitor& operator=(const DimensionsValueVisitor&) = delete;

  // Creates the three arrays, visits the dimensions, answers the index sets.
  QorDiscreteDataCollectionArray getIndexer();
  void visitDimension(const QorKalDimensionNode& node) override;

  const QorKalLoader::GeneratorArray& getGenerators() const { return _generators; }
  const QorMapIndexArray& getIndexValues() const { return _indexValues; }
  bool hasNamedIndex() const { return _named; }

 private:
  QorKalLoader& _loader;
  const QorKalNode* _dimensions;
  QorDiscreteDataCollectionArray _indexSets;
  QorMapIndexArray _indexValues;
  QorKalLoader::GeneratorArray _generators;
  bool _named = false;
  bool _made = false;
};

// Common part of the item-wise initialisers: the scope, the array over the
// dimensions, and the comprehension that keeps the dimensions' indexes bound
// to the current item while it is computed.
class QorKalArrayItemInitializer : public QorKalMapHelper::Initializer {
 public:
  QorKalArrayItemInitializer(QorKalLoader& loader, const QorKalType& type, const QorKalLocationI& location,
                             const char* name, const QorKalNode* dimensions, const QorKalLoader::NameSet& available);
  ~QorKalArrayItemInitializer() override;

  void doReset() override;
  long getThreshold() const override;
  long isConsistentDump() const override;
  QorMapI* getMap() const override { return _array; }
  QorAbstractMapI* getAbstractMap() const override { return _abstractArray ? _abstractArray : _array; }

  const char* getElementName() const { return _name; }
  bool isPostProcessing() const { return _postProcessing; }
  void setPostProcessing(bool on) { _postProcessing = on; }

 protected:
  // Pushes the scope and builds the index sets; the visitor is kept until doReset.
  QorDiscreteDataCollectionArray open();
  // The comprehension over the dimensions' generators, when an index is named.
  void makeComprehensionIterator();
  void advance();
  const QorKalType& itemType() const;

  QorKalLoader& _loader;
  const char* _name;
  const QorKalNode* _dimensions;
  QorMapI* _array = nullptr;
  // Arrays of tuples are filled by positions rather than by item arrays.
  QorAbstractMapI* _abstractArray = nullptr;
  DimensionsValueVisitor* _visitor = nullptr;
  QorComprehensionI* _comprehension = nullptr;
  QorAdvModelEvaluator::Iterator* _comprehensionIterator = nullptr;
  bool _scopePushed = false;
  bool _postProcessing = false;
  QorKalLoader::NameSet _available;
};

class GenerateArrayInitializer : public QorKalArrayItemInitializer {
 public:
  GenerateArrayInitializer(QorKalLoader& loader, const QorKalType& type, const QorKalLocationI& location,
                           const char* name, const QorKalNode* dimensions, const QorKalNode& item,
                           const QorKalNode* references, const QorKalLoader::NameSet& available);
  void doInitialize(QorKalValue& value) override;
  void doReset() override;
  void initItem(QorMapI* itemArray, long position) override;
  void initItem(QorAbstractMapI* array, const QorIntFixedArray& positions) override;
  // The item loop under the error handler, reported with the failing item's name.
  void runItems(QorKalValue& value) { QorKalMapHelper::Initializer::doInitialize(value); }
  const QorKalNode& getItemNode() const { return *_item; }

 private:
  class MyInitAction;
  const QorKalNode* _item;
  const QorKalNode* _references;
  QorKalValue _itemValue;
  QorKalKorvelFactory::SnapshotFunction _fast = nullptr;
};

class DecisionVariableArrayInitializer : public QorKalArrayItemInitializer {
 public:
  DecisionVariableArrayInitializer(QorKalLoader& loader, const QorKalType& type, const QorKalLocationI& location,
                                   const char* name, const QorKalNode* dimensions, const QorKalNode* domain,
                                   const QorKalNode* intervalProps, const QorKalNode* types,
                                   const QorKalLoader::NameSet& available);
  void doInitialize(QorKalValue& value) override;
  void doReset() override;
  void initItem(QorMapI* itemArray, long position) override;

 private:
  const QorKalNode* _domain;
  const QorKalNode* _intervalProps;
  const QorKalNode* _types;
  QorKalValue _domainValue;
  QorKalValue _typesValue;
};

// Arrays of piecewise, stepwise, cumul and state functions: their modelling
// objects are not built yet, so initialising one raises an internal error.
class FunctionArrayInitializer : public QorKalArrayItemInitializer {
 public:
  FunctionArrayInitializer(QorKalLoader& loader, const QorKalType& type, const QorKalLocationI& location, int kind,
                           const char* name, const QorKalNode* dimensions, const QorKalNode* transition,
                           const QorKalLoader::NameSet& available);
  void doInitialize(QorKalValue& value) override;
  void initItem(QorMapI* itemArray, long position) override;

 private:
  int _kind;
  const QorKalNode* _transition;
};

// Installs the makers above into the loader and the solution services into
// the element table; done once when the builder is linked in.
void QorKalInstallArrayServices();
// Reports invalid expressions (division by zero, ...) with their own messages.
void QorKalRegisterInvalidExpressionConverter();

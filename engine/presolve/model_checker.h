// The first presolve pass: every live node is checked against the rules of
// its type, and each fault is reported as an error or a warning.
#pragma once

#include <cstdint>

#include "engine/core/memory/ext_array.h"
#include "engine/core/util/printf.h"
#include "engine/model/presolve_pass.h"

class QacLaErrorReporter;

// Writes a node's name, or its type name, "_" and its id.
class QacLaObjectNameFormatter : public QacFormatter {
 public:
  explicit QacLaObjectNameFormatter(const QacLaObject* object) : _object(object) {}
  void write(std::ostream& out) const override;

 private:
  const QacLaObject* _object;
};

// Writes "low..high", or low alone for a single value.
class QacLaIntRangeFormatter : public QacFormatter {
 public:
  QacLaIntRangeFormatter(int64_t low, int64_t high) : _low(low), _high(high) {}
  void write(std::ostream& out) const override;

 private:
  int64_t _low, _high;
};

// Marks nodes to find a repeated member of an array in one pass.
class QacLaObjectMarker {
 public:
  explicit QacLaObjectMarker(QacAllocator* allocator = nullptr) : _marked(allocator) {}
  ~QacLaObjectMarker() { reset(); }
  QacLaObjectMarker(const QacLaObjectMarker&) = delete;
  QacLaObjectMarker& operator=(const QacLaObjectMarker&) = delete;
  // False when the node was marked already (a repeat).
  bool mark(QacLaObject* object);
  void reset();

 private:
  QacZTRExtArray<QacLaObject*> _marked;
};

class QacLaModelChecker : public QacLaModelTransformer {
 public:
  explicit QacLaModelChecker(QacLaModelPresolver* presolver) : QacLaModelTransformer(presolver, "ModelChecker") {}
  void process(QacLaModel* model) override;
  // The warning level that turns on the check of repeated names.
  void setWarningLevel(long level) { _warningLevel = level; }

  void visit(QacLaObject* object);
  void visitIntVar(QacLaObject* object);
  void testForFloatMetaComparison(QacLaObject* object);

 private:
  void checkNames(QacLaModel* model);
  // Error 255 when the two lengths differ; answers whether they agree.
  bool sameLengths(QacLaObject* object, long a, long b);

  QacLaErrorReporter* _reporter = nullptr;
  long _warningLevel = -1;
};

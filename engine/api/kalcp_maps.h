// Collected maps: the array operands of the constructs that only the
// constraint engine takes. A map is a finite sequence that is not evaluated
// when the model is built; its elements come out of an iterator made for one
// model evaluator. Numeric maps hold numbers or numeric decision expressions,
// extractable maps model objects (interval variables).
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/api/kalcp_hooks.h"
#include "modelling/expr/num_expr.h"
#include "modelling/objects/extractable.h"
#include "modelling/objects/typed_value.h"

class QorAdvModelEvaluatorI;
class QorAlgorithmI;
class QorComprehensionI;
class QorGeneratorI;
class QorIntRangeExprI;
class QorIntSetI;
class QorMapI;
class QorExtractableMap;
class QorNumCollectedMapI;
class QorExtractableCollectedMapI;
class QorNumCollectedMapIteratorI;
class QorExtractableCollectedMapIteratorI;

// ---------------------------------------------------------------------------
// Handles and element types
// ---------------------------------------------------------------------------

class QorNumCollectedMap {
 public:
  // What the elements are, and which iterator accessor reads them.
  enum Type : int32_t {
    Num = 0,     // float constants: getSubstitutionAsNum
    Int = 1,     // integer constants: getSubstitutionAsInt
    NumVar = 2,  // float decision expressions: getSubstitutionAsNumVar
    IntVar = 3,  // integer decision expressions: getSubstitutionAsIntVar
  };
  typedef QorNumCollectedMapIteratorI Iterator;

  QorNumCollectedMap(QorNumCollectedMapI* impl = nullptr) : _impl(impl) {}
  QorNumCollectedMapI* getImpl() const { return _impl; }
  QorNumCollectedMapI* operator->() const { return _impl; }

  // Clone in the current cloning level of the map's environment (or env's).
  QorNumCollectedMap getClone() const;
  void setClone(QorNumCollectedMap clone) const;
  QorNumCollectedMap getClone(QorEnv env) const;
  void setClone(QorNumCollectedMap clone, QorEnv env) const;
  // A comprehension map over a new comprehension of the generators, no range.
  void init(QorEnv env, long count, QorGeneratorI* const* generators, QorNumExprArg body, Type type,
            const char* name = nullptr);

 private:
  QorNumCollectedMapI* _impl;
};

class QorExtractableCollectedMap {
 public:
  enum Type : int32_t {
    IntervalVar = 0,  // interval variables: getSubstitutionAsIntervalVar
  };
  typedef QorExtractableCollectedMapIteratorI Iterator;

  QorExtractableCollectedMap(QorExtractableCollectedMapI* impl = nullptr) : _impl(impl) {}
  QorExtractableCollectedMapI* getImpl() const { return _impl; }
  QorExtractableCollectedMapI* operator->() const { return _impl; }

  QorExtractableCollectedMap getClone() const;
  void setClone(QorExtractableCollectedMap clone) const;
  QorExtractableCollectedMap getClone(QorEnv env) const;
  void setClone(QorExtractableCollectedMap clone, QorEnv env) const;
  void init(QorEnv env, long count, QorGeneratorI* const* generators, QorExtractable body, Type type,
            const char* name = nullptr);

 private:
  QorExtractableCollectedMapI* _impl;
};

// ---------------------------------------------------------------------------
// Numeric maps
// ---------------------------------------------------------------------------

class QorNumCollectedMapI : public QorExtractableI {
  QOR_KAL_CP_DECL(QorNumCollectedMapI, QorExtractableI)
 public:
  QorNumCollectedMapI(QorEnvI* env, const char* name = nullptr) : QorExtractableI(env, name) {}

  virtual long getNbDim() const = 0;
  virtual bool isIntIndexed() const = 0;
  virtual QorIntRangeExprI* getRange() const = 0;
  // Index value of the element at position 0.
  virtual long getMinIndex(QorAdvModelEvaluatorI* evaluator) const = 0;
  virtual bool isIntSetIndexed() const { return false; }
  virtual QorIntSetI* getIntSetIndex() const { return nullptr; }
  virtual QorNumCollectedMap::Type getType() const = 0;
  // A new iterator from the environment's general allocator; the caller
  // ends it once and deletes it.
  virtual QorNumCollectedMapIteratorI* getIterator(QorAdvModelEvaluatorI* evaluator) const = 0;
  virtual void lockExprs() = 0;
  virtual void releaseExprs() = 0;
  // Raises QorNumCollectedMapRangeException when count elements do not fill
  // the declared range; a range of one value or none checks nothing.
  virtual void checkRange(QorAdvModelEvaluatorI* evaluator, long count) const;
  virtual bool areAllElementsBound(QorAdvModelEvaluatorI* evaluator) const = 0;
};

class QorIndexedNumCollectedMapI : public QorNumCollectedMapI {
  QOR_KAL_CP_DECL(QorIndexedNumCollectedMapI, QorNumCollectedMapI)
 public:
  // Holds one use of the range (when present).
  QorIndexedNumCollectedMapI(QorEnvI* env, QorIntRangeExprI* range, QorNumCollectedMap::Type type,
                             const char* name = nullptr);
  ~QorIndexedNumCollectedMapI() override;

  QorIntRangeExprI* getRange() const override { return _range; }
  QorNumCollectedMap::Type getType() const override { return _type; }
  void lockExprs() override;
  void releaseExprs() override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;

 protected:
  QorIntRangeExprI* _range;
  QorNumCollectedMap::Type _type;
};

// One element per instantiation of a comprehension: the body's value there.
class QorRealNumCollectedMapI : public QorIndexedNumCollectedMapI {
  QOR_KAL_CP_DECL(QorRealNumCollectedMapI, QorIndexedNumCollectedMapI)
 public:
  QorRealNumCollectedMapI(QorEnvI* env, QorComprehensionI* comprehension, QorIntRangeExprI* range,
                          QorNumExprI* body, QorNumCollectedMap::Type type, const char* name = nullptr);
  ~QorRealNumCollectedMapI() override;

  QorComprehensionI* getComprehension() const { return _comprehension; }
  QorNumExprI* getBody() const { return _body; }

  long getNbDim() const override { return 1; }
  bool isIntIndexed() const override { return true; }
  long getMinIndex(QorAdvModelEvaluatorI* evaluator) const override;
  QorNumCollectedMapIteratorI* getIterator(QorAdvModelEvaluatorI* evaluator) const override;
  void lockExprs() override;
  void releaseExprs() override;
  bool areAllElementsBound(QorAdvModelEvaluatorI* evaluator) const override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& os) const override;

 private:
  QorComprehensionI* _comprehension;
  QorNumExprI* _body;
};

// An existing language array of integers, floats or decision variables.
class QorMapAsNumCollectedMapI : public QorIndexedNumCollectedMapI {
  QOR_KAL_CP_DECL(QorMapAsNumCollectedMapI, QorIndexedNumCollectedMapI)
 public:
  QorMapAsNumCollectedMapI(QorEnvI* env, QorMapI* array, QorNumCollectedMap::Type type, const char* name = nullptr);
  QorMapAsNumCollectedMapI(QorEnvI* env, QorMapI* array, QorIntRangeExprI* range, QorNumCollectedMap::Type type,
                           const char* name = nullptr);
  ~QorMapAsNumCollectedMapI() override;

  QorMapI* getMap() const { return _array; }

  long getNbDim() const override;
  bool isIntIndexed() const override;
  long getMinIndex(QorAdvModelEvaluatorI* evaluator) const override;
  bool isIntSetIndexed() const override;
  QorIntSetI* getIntSetIndex() const override;
  QorNumCollectedMapIteratorI* getIterator(QorAdvModelEvaluatorI* evaluator) const override;
  bool areAllElementsBound(QorAdvModelEvaluatorI* evaluator) const override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& os) const override;

 protected:
  QorMapI* _array;  // not owned, not locked
};

// An array of model expressions (the built-ins make it over 0..n-1).
class QorMapExprAsNumCollectedMapI : public QorMapAsNumCollectedMapI {
  QOR_KAL_CP_DECL(QorMapExprAsNumCollectedMapI, QorMapAsNumCollectedMapI)
 public:
  QorMapExprAsNumCollectedMapI(QorEnvI* env, QorMapI* array, QorNumCollectedMap::Type type,
                               const char* name = nullptr);

  QorNumCollectedMapIteratorI* getIterator(QorAdvModelEvaluatorI* evaluator) const override;
  bool areAllElementsBound(QorAdvModelEvaluatorI* evaluator) const override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void display(std::ostream& os) const override;
};

// The left map's elements, then the right map's.
class QorAppendedNumCollectedMapI : public QorNumCollectedMapI {
  QOR_KAL_CP_DECL(QorAppendedNumCollectedMapI, QorNumCollectedMapI)
 public:
  // Both maps are required and must have the same type (QorWrongUsage).
  QorAppendedNumCollectedMapI(QorEnvI* env, QorNumCollectedMapI* left, QorNumCollectedMapI* right,
                              const char* name = nullptr);
  ~QorAppendedNumCollectedMapI() override;

  QorNumCollectedMapI* getLeft() const { return _left; }
  QorNumCollectedMapI* getRight() const { return _right; }

  long getNbDim() const override;
  bool isIntIndexed() const override { return true; }
  QorIntRangeExprI* getRange() const override { return nullptr; }
  long getMinIndex(QorAdvModelEvaluatorI*) const override { return 0; }
  QorNumCollectedMap::Type getType() const override;
  QorNumCollectedMapIteratorI* getIterator(QorAdvModelEvaluatorI* evaluator) const override;
  void lockExprs() override;
  void releaseExprs() override;
  bool areAllElementsBound(QorAdvModelEvaluatorI* evaluator) const override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& os) const override;

 private:
  QorNumCollectedMapI* _left;
  QorNumCollectedMapI* _right;
};

// ---------------------------------------------------------------------------
// Extractable maps (elements are model objects)
// ---------------------------------------------------------------------------

class QorExtractableCollectedMapI : public QorExtractableI {
  QOR_KAL_CP_DECL(QorExtractableCollectedMapI, QorExtractableI)
 public:
  QorExtractableCollectedMapI(QorEnvI* env, const char* name = nullptr) : QorExtractableI(env, name) {}

  virtual long getNbDim() const = 0;
  virtual QorIntRangeExprI* getRange() const = 0;
  virtual long getMinIndex(QorAdvModelEvaluatorI* evaluator) const = 0;
  virtual bool isIntIndexed() const = 0;
  virtual bool isIntSetIndexed() const { return false; }
  virtual QorIntSetI* getIntSetIndex() const { return nullptr; }
  virtual QorExtractableCollectedMap::Type getType() const = 0;
  virtual QorExtractableCollectedMapIteratorI* getIterator(QorAdvModelEvaluatorI* evaluator) const = 0;
  // Raises QorExtractableCollectedMapRangeException (as the numeric maps).
  virtual void checkRange(QorAdvModelEvaluatorI* evaluator, long count) const;
  // Model objects always count as decisions.
  bool isDecisionExpr() const override { return true; }
};

class QorRealExtractableCollectedMapI : public QorExtractableCollectedMapI {
  QOR_KAL_CP_DECL(QorRealExtractableCollectedMapI, QorExtractableCollectedMapI)
 public:
  // Holds one use of the comprehension and of the range; the body is not counted.
  QorRealExtractableCollectedMapI(QorEnvI* env, QorComprehensionI* comprehension, QorIntRangeExprI* range,
                                  QorExtractableI* body, QorExtractableCollectedMap::Type type,
                                  const char* name = nullptr);
  ~QorRealExtractableCollectedMapI() override;

  QorComprehensionI* getComprehension() const { return _comprehension; }
  QorExtractableI* getBody() const { return _body; }
  QorExtractableI* getIntervalExpr() const { return _body; }

  long getNbDim() const override { return 1; }
  QorIntRangeExprI* getRange() const override { return _range; }
  long getMinIndex(QorAdvModelEvaluatorI* evaluator) const override;
  bool isIntIndexed() const override { return true; }
  QorExtractableCollectedMap::Type getType() const override { return _type; }
  QorExtractableCollectedMapIteratorI* getIterator(QorAdvModelEvaluatorI* evaluator) const override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& os) const override;

 private:
  QorComprehensionI* _comprehension;
  QorIntRangeExprI* _range;
  QorExtractableI* _body;
  QorExtractableCollectedMap::Type _type;
};

class QorMapAsExtractableCollectedMapI : public QorExtractableCollectedMapI {
  QOR_KAL_CP_DECL(QorMapAsExtractableCollectedMapI, QorExtractableCollectedMapI)
 public:
  QorMapAsExtractableCollectedMapI(QorEnvI* env, QorMapI* array, QorExtractableCollectedMap::Type type,
                                   const char* name = nullptr);

  QorMapI* getMap() const { return _array; }

  long getNbDim() const override;
  QorIntRangeExprI* getRange() const override { return nullptr; }
  long getMinIndex(QorAdvModelEvaluatorI* evaluator) const override;
  bool isIntIndexed() const override;
  bool isIntSetIndexed() const override;
  QorIntSetI* getIntSetIndex() const override;
  QorExtractableCollectedMap::Type getType() const override { return _type; }
  QorExtractableCollectedMapIteratorI* getIterator(QorAdvModelEvaluatorI* evaluator) const override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& os) const override;

 protected:
  QorMapI* _array;
  QorExtractableCollectedMap::Type _type;
};

class QorMapExprAsExtractableCollectedMapI : public QorMapAsExtractableCollectedMapI {
  QOR_KAL_CP_DECL(QorMapExprAsExtractableCollectedMapI, QorMapAsExtractableCollectedMapI)
 public:
  QorMapExprAsExtractableCollectedMapI(QorEnvI* env, QorMapI* array, QorExtractableCollectedMap::Type type,
                                       const char* name = nullptr);

  QorExtractableCollectedMapIteratorI* getIterator(QorAdvModelEvaluatorI* evaluator) const override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void display(std::ostream& os) const override;
};

class QorAppendedExtractableCollectedMapI : public QorExtractableCollectedMapI {
  QOR_KAL_CP_DECL(QorAppendedExtractableCollectedMapI, QorExtractableCollectedMapI)
 public:
  QorAppendedExtractableCollectedMapI(QorEnvI* env, QorExtractableCollectedMapI* left,
                                      QorExtractableCollectedMapI* right, const char* name = nullptr);

  QorExtractableCollectedMapI* getLeft() const { return _left; }
  QorExtractableCollectedMapI* getRight() const { return _right; }

  long getNbDim() const override;
  QorIntRangeExprI* getRange() const override { return nullptr; }
  long getMinIndex(QorAdvModelEvaluatorI*) const override { return 0; }
  bool isIntIndexed() const override { return true; }
  QorExtractableCollectedMap::Type getType() const override;
  QorExtractableCollectedMapIteratorI* getIterator(QorAdvModelEvaluatorI* evaluator) const override;
  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* visitor) override;
  void display(std::ostream& os) const override;

 private:
  QorExtractableCollectedMapI* _left;
  QorExtractableCollectedMapI* _right;
};

// ---------------------------------------------------------------------------
// Iterators. Protocol: getIterator(evaluator); while ok(): check the map's
// type against the accessor, read, ++; end() once, delete; then the map's
// checkRange(evaluator, count). getPos counts from 0; getIndex is
// getMinIndex + position.
// ---------------------------------------------------------------------------

class QorNumCollectedMapIteratorI : public QorMemoryManagerObjectI {
 public:
  QorNumCollectedMapIteratorI(QorGenAlloc* alloc, const QorNumCollectedMapI* map)
      : QorMemoryManagerObjectI(alloc), _map(map) {}
  ~QorNumCollectedMapIteratorI() override {}
  virtual QorNumExprArg getSubstitutionAsNumVar() = 0;
  virtual QorIntExprArg getSubstitutionAsIntVar() = 0;
  virtual double getSubstitutionAsNum() = 0;
  virtual long getSubstitutionAsInt() = 0;
  virtual long getPos() const = 0;
  virtual long getIndex() const = 0;
  virtual bool ok() const = 0;
  virtual QorNumCollectedMapIteratorI& operator++() = 0;
  virtual void end() = 0;

  // The map the iterator was made for (a concatenation's own map, not the
  // part it stands in).
  const QorNumCollectedMapI* getMap() const { return _map; }

 protected:
  const QorNumCollectedMapI* _map;
};

class QorExtractableCollectedMapIteratorI : public QorMemoryManagerObjectI {
 public:
  QorExtractableCollectedMapIteratorI(QorGenAlloc* alloc, const QorExtractableCollectedMapI* map)
      : QorMemoryManagerObjectI(alloc), _map(map) {}
  ~QorExtractableCollectedMapIteratorI() override {}
  virtual QorExtractable getSubstitutionAsIntervalVar() = 0;
  virtual long getPos() const = 0;
  virtual long getIndex() const = 0;
  virtual bool ok() const = 0;
  virtual QorExtractableCollectedMapIteratorI& operator++() = 0;
  virtual void end() = 0;

  const QorExtractableCollectedMapI* getMap() const { return _map; }

 protected:
  const QorExtractableCollectedMapI* _map;
};

// ---------------------------------------------------------------------------
// Use counts of an algorithm over a whole expression tree, changed in place
// ---------------------------------------------------------------------------

// What the three count walks share: the algorithm, and no descent into
// multi-dimensional arrays of children.
class QorFastCountVisitor : public QorExtractableVisitor {
 public:
  explicit QorFastCountVisitor(QorAlgorithmI* algorithm) : _algorithm(algorithm) {}
  using QorExtractableVisitor::visitChildren;
  virtual void visitChildren(QorExtractableI* parent, QorExtractableMap children);

 protected:
  QorAlgorithmI* _algorithm;
};

class QorFastUseVisitor : public QorFastCountVisitor {
 public:
  using QorFastCountVisitor::QorFastCountVisitor;
  using QorFastCountVisitor::visitChildren;
  // Raises the child's count by one, then its sub-objects'.
  void visitChildren(QorExtractableI* parent, QorExtractableI* child) override;
};

class QorFastReleaseVisitor : public QorFastCountVisitor {
 public:
  using QorFastCountVisitor::QorFastCountVisitor;
  using QorFastCountVisitor::visitChildren;
  // Lowers the child's count by one (not below zero), then its sub-objects'.
  void visitChildren(QorExtractableI* parent, QorExtractableI* child) override;
};

// Sets counts to 0 below an object, leaving comprehension indexes (and what
// lies below them) alone.
class QorFastReleaseVBVisitor : public QorFastReleaseVisitor {
 public:
  explicit QorFastReleaseVBVisitor(QorAlgorithmI* algorithm) : QorFastReleaseVisitor(algorithm) {}
  using QorFastReleaseVisitor::visitChildren;
  void visitChildren(QorExtractableI* parent, QorExtractableI* child) override;
};

// ---------------------------------------------------------------------------
// Errors. The text is what print writes; the context (the object in which
// the map is used) may be filled in by the handler that catches one.
// ---------------------------------------------------------------------------

// Map and context, shared by both families.
template <class MapT>
class QorCollectedMapErrorT : public QorException {
 public:
  typedef MapT Map;
  QorCollectedMapErrorT(const MapT* map, const QorExtractableI* context);
  const MapT* getMap() const { return _map; }
  const QorExtractableI* getContext() const { return _context; }
  void setContext(const QorExtractableI* context) { _context = context; }

 protected:
  // "In ", the context, a line end.
  void printContext(std::ostream& os) const;
  const MapT* _map;
  const QorExtractableI* _context;
};

class QorNumCollectedMapException : public QorCollectedMapErrorT<QorNumCollectedMapI> {
 public:
  QorNumCollectedMapException(const QorNumCollectedMapI* map, const QorExtractableI* context);
  void print(std::ostream& os) const override;
};

class QorExtractableCollectedMapException : public QorCollectedMapErrorT<QorExtractableCollectedMapI> {
 public:
  QorExtractableCollectedMapException(const QorExtractableCollectedMapI* map, const QorExtractableI* context);
  void print(std::ostream& os) const override;
};

// The kinds both families share, over the family's base.
template <class Base>
class QorCollectedMapRangeErrorT : public Base {
 public:
  explicit QorCollectedMapRangeErrorT(const typename Base::Map* map) : Base(map, nullptr) {}
  void print(std::ostream& os) const override;
};

template <class Base, class SubT>
class QorCollectedMapUnboundErrorT : public Base {
 public:
  QorCollectedMapUnboundErrorT(const typename Base::Map* map, const SubT* sub, const QorExtractableI* context)
      : Base(map, context), _sub(sub) {}
  const SubT* getSubExpr() const { return _sub; }
  void print(std::ostream& os) const override;

 protected:
  const SubT* _sub;
};

template <class Base>
class QorCollectedMapOutOfBoundErrorT : public Base {
 public:
  QorCollectedMapOutOfBoundErrorT(const typename Base::Map* map, const QorObjectBase& index,
                                  const QorExtractableI* context)
      : Base(map, context), _index(index) {}
  const QorObjectBase& getIndexValue() const { return _index; }
  void print(std::ostream& os) const override;

 protected:
  QorObjectBase _index;
};

template <class Base>
class QorCollectedMapDimensionErrorT : public Base {
 public:
  QorCollectedMapDimensionErrorT(const typename Base::Map* map, long expected, const QorExtractableI* context)
      : Base(map, context), _expected(expected) {}
  long getExpectedDimensions() const { return _expected; }
  void print(std::ostream& os) const override;

 protected:
  long _expected;
};

// The kinds both families share: each names its template over the family.
#define QOR_COLLECTED_MAP_ERROR(Name, Template, ...)  \
  class Name : public Template<__VA_ARGS__> {         \
   public:                                            \
    using Template<__VA_ARGS__>::Template;            \
  };
QOR_COLLECTED_MAP_ERROR(QorNumCollectedMapRangeException, QorCollectedMapRangeErrorT, QorNumCollectedMapException)
QOR_COLLECTED_MAP_ERROR(QorNumCollectedMapUnboundException, QorCollectedMapUnboundErrorT, QorNumCollectedMapException,
                        QorNumExprI)
QOR_COLLECTED_MAP_ERROR(QorNumCollectedMapOutOfBoundException, QorCollectedMapOutOfBoundErrorT,
                        QorNumCollectedMapException)
QOR_COLLECTED_MAP_ERROR(QorWrongNumCollectedMapDimensionException, QorCollectedMapDimensionErrorT,
                        QorNumCollectedMapException)
QOR_COLLECTED_MAP_ERROR(QorExtractableCollectedMapRangeException, QorCollectedMapRangeErrorT,
                        QorExtractableCollectedMapException)
QOR_COLLECTED_MAP_ERROR(QorExtractableCollectedMapUnboundException, QorCollectedMapUnboundErrorT,
                        QorExtractableCollectedMapException, QorExtractableI)
QOR_COLLECTED_MAP_ERROR(QorExtractableCollectedMapOutOfBoundException, QorCollectedMapOutOfBoundErrorT,
                        QorExtractableCollectedMapException)
QOR_COLLECTED_MAP_ERROR(QorWrongExtractableCollectedMapDimensionException, QorCollectedMapDimensionErrorT,
                        QorExtractableCollectedMapException)
#undef QOR_COLLECTED_MAP_ERROR

class QorNumCollectedMapWrongSizeException : public QorNumCollectedMapException {
 public:
  QorNumCollectedMapWrongSizeException(const QorNumCollectedMapI* map, long expected, long size,
                                       const QorExtractableI* context);
  QorNumCollectedMapWrongSizeException(const QorNumCollectedMapI* map, long expected, const QorExtractableI* context);
  long getExpectedSize() const { return _expected; }
  long getSize() const { return _size; }
  void print(std::ostream& os) const override;

 private:
  long _expected;
  long _size;  // -1 when not given
};

class QorNumCollectedMapMismatchSizeException : public QorNumCollectedMapException {
 public:
  QorNumCollectedMapMismatchSizeException(const QorNumCollectedMapI* map, const QorNumCollectedMapI* other,
                                          const QorExtractableI* context);
  QorNumCollectedMapMismatchSizeException(const QorNumCollectedMapI* map, long size, const QorNumCollectedMapI* other,
                                          long otherSize, const QorExtractableI* context);
  const QorNumCollectedMapI* getOtherMap() const { return _other; }
  long getSize() const { return _size; }
  long getOtherSize() const { return _otherSize; }
  void print(std::ostream& os) const override;

 private:
  const QorNumCollectedMapI* _other;
  long _size;
  long _otherSize;
};

// Runs read(*it) on the elements of a fresh iterator in order until read
// answers false, then ends and deletes the iterator (also when read
// raises); answers the number of elements read.
template <class Iterator, class Read>
long QorForEachCollectedElement(Iterator* it, Read read) {
  long count = 0;
  try {
    for (; it->ok(); ++*it, ++count)
      if (!read(*it)) break;
  } catch (...) {
    it->end();
    delete it;
    throw;
  }
  it->end();
  delete it;
  return count;
}

// Installs the language's road to these maps (the built-ins sit below this
// library); done at start-up, and again harmlessly on request.
void QorKalInstallCollectedMaps();

extern template class QorCollectedMapErrorT<QorNumCollectedMapI>;
extern template class QorCollectedMapErrorT<QorExtractableCollectedMapI>;
extern template class QorCollectedMapRangeErrorT<QorNumCollectedMapException>;
extern template class QorCollectedMapRangeErrorT<QorExtractableCollectedMapException>;
extern template class QorCollectedMapUnboundErrorT<QorNumCollectedMapException, QorNumExprI>;
extern template class QorCollectedMapUnboundErrorT<QorExtractableCollectedMapException, QorExtractableI>;
extern template class QorCollectedMapOutOfBoundErrorT<QorNumCollectedMapException>;
extern template class QorCollectedMapOutOfBoundErrorT<QorExtractableCollectedMapException>;
extern template class QorCollectedMapDimensionErrorT<QorNumCollectedMapException>;
extern template class QorCollectedMapDimensionErrorT<QorExtractableCollectedMapException>;

// Saved solutions: an ordered collection of saved elements, one per model
// object, each holding values apart from any algorithm. Elements reach an
// algorithm through its solution manager.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "modelling/env/exceptions.h"
#include "modelling/env/memory.h"
#include "modelling/env/rtti.h"

class QorAlgorithm;
class QorAlgorithmI;
class QorEnv;
class QorEnvI;
class QorExtractableI;
class QorNumVar;
class QorIntVar;
class QorNumVarI;
class QorObjective;
class QorObjectiveI;
class QorSolutionI;
class QorSolutionManagerI;

// Integer values of a saved variable: kept sorted, no duplicates, in the
// element's allocator.
class QorHashSavedIntDomainI : public QorMemoryManagerObjectI {
 public:
  explicit QorHashSavedIntDomainI(QorGenAlloc* alloc) : QorMemoryManagerObjectI(alloc) {}
  ~QorHashSavedIntDomainI() override;
  QorHashSavedIntDomainI(const QorHashSavedIntDomainI&) = delete;
  QorHashSavedIntDomainI& operator=(const QorHashSavedIntDomainI&) = delete;
  long getSize() const { return _size; }
  bool contains(long v) const;
  // Adds v; false when it was there.
  bool add(long v);
  bool remove(long v);
  long getMin() const { return _values[0]; }
  long getMax() const { return _values[_size - 1]; }
  long getValue(long i) const { return _values[i]; }
  void clear() { _size = 0; }
  bool isEquivalent(const QorHashSavedIntDomainI* other) const;
  QorHashSavedIntDomainI* makeClone(QorGenAlloc* alloc) const;

 private:
  long position(long v) const;
  long* _values = nullptr;
  long _size = 0;
  long _capacity = 0;
};

class QorSolutionElementI : public QorMemoryManagerObjectI {
 public:
  enum : uint32_t { NonRestorable = 1u << 31 };
  QorSolutionElementI(QorGenAlloc* alloc, QorExtractableI* extractable)
      : QorMemoryManagerObjectI(alloc), _extractable(extractable), _flags(0) {}
  ~QorSolutionElementI() override {}

  QorExtractableI* getExtractable() const { return _extractable; }
  virtual void copy(const QorSolutionElementI* other) = 0;
  virtual void display(std::ostream& os) const;
  virtual bool isEquivalent(const QorSolutionElementI* other) const = 0;
  virtual bool isRestorable() const { return (_flags & NonRestorable) == 0; }
  virtual QorSolutionElementI* makeClone(QorGenAlloc* alloc) const = 0;
  virtual void setNonRestorable() { _flags |= NonRestorable; }
  virtual void setRestorable() { _flags &= ~NonRestorable; }
  virtual bool isFeasibleNull(QorAlgorithmI*) const { return true; }
  virtual void restoreNull(QorAlgorithmI*) const {}
  virtual void storeNull(QorAlgorithmI*) {}

  // Through the algorithm's solution manager; overrides are carried along
  // but not consulted.
  void store(QorAlgorithmI* alg, const QorSolutionManagerI* overrides);
  void restore(QorAlgorithmI* alg, const QorSolutionManagerI* overrides) const;
  bool isFeasible(QorAlgorithmI* alg, const QorSolutionManagerI* overrides) const;
  QorSolutionElementI* copyAll(QorSolutionElementI* target) const;

 protected:
  QorExtractableI* _extractable;
  uint32_t _flags;
};

// Bounds of a numeric, integer or boolean variable and, when it has holes,
// its integer values.
class QorSavedNumVarI : public QorSolutionElementI {
 public:
  static constexpr long MaxInt = 9007199254740991L;  // 2^53 - 1
  QorSavedNumVarI(QorGenAlloc* alloc, QorNumVarI* var);
  // As an integer variable whatever its type.
  QorSavedNumVarI(QorGenAlloc* alloc, QorNumVarI* var, bool asInt);
  ~QorSavedNumVarI() override;

  QorNumVarI* getVar() const;
  bool isIntTyped() const { return _intTyped; }
  double getMin() const { return isFloatForm() ? _min.d : static_cast<double>(_min.l); }
  double getMax() const { return isFloatForm() ? _max.d : static_cast<double>(_max.l); }
  bool isIntBound() const;
  long getIntValue() const;
  double getValue(double tol) const;
  bool isBound(double tol) const;
  bool isInIntDomain(long v) const;
  bool isInDomain(double x) const;
  long getNumberOfDomainElements() const;
  bool hasDomain() const { return _intDomain != nullptr; }
  QorHashSavedIntDomainI* getIntDomain();
  const QorHashSavedIntDomainI* findIntDomain() const { return _intDomain; }

  void setValue(long v);
  void setValue(double x);
  void setDomain(double lo, double hi) { forceDomain(lo, hi); }
  void forceDomain(double lo, double hi);
  void setMin(double x);
  void setMax(double x);
  // The values of the array (any order, duplicates allowed).
  void setDomain(const long* values, long n);
  void deleteDomain();

  void copy(const QorSolutionElementI* other) override;
  void display(std::ostream& os) const override;
  bool isEquivalent(const QorSolutionElementI* other) const override;
  QorSolutionElementI* makeClone(QorGenAlloc* alloc) const override;

 private:
  union Bound {
    long l;
    double d;
  };
  bool isFloatForm() const { return !_intTyped; }
  // Keeps a domain only when it has holes and two values or more.
  void settleDomain();
  Bound _min;
  Bound _max;
  QorHashSavedIntDomainI* _intDomain = nullptr;
  bool _intTyped;
};

// One value per criterion of an objective; never restored.
class QorSavedObjectiveI : public QorSolutionElementI {
 public:
  QorSavedObjectiveI(QorGenAlloc* alloc, QorObjectiveI* objective);
  ~QorSavedObjectiveI() override;
  QorObjectiveI* getObjective() const;
  long getCount() const { return _count; }
  double getValue() const;
  void setValue(double x);
  double getValue(long i) const { return _values[i]; }
  void setValue(long i, double x) { _values[i] = x; }
  bool isBetterThan(const QorSavedObjectiveI* other) const;

  void copy(const QorSolutionElementI* other) override;
  void display(std::ostream& os) const override;
  bool isEquivalent(const QorSolutionElementI* other) const override;
  bool isRestorable() const override { return false; }
  QorSolutionElementI* makeClone(QorGenAlloc* alloc) const override;
  void setNonRestorable() override {}
  void setRestorable() override {}

 private:
  long _count;
  double* _values;
};

class QorSolutionElementListI : public QorMemoryManagerObjectI {
 public:
  QorSolutionElementListI(QorGenAlloc* alloc, QorSolutionElementI* e) : QorMemoryManagerObjectI(alloc), _element(e) {}
  ~QorSolutionElementListI() override { delete _element; }
  QorSolutionElementI* getElement() const { return _element; }
  QorSolutionElementListI* getNext() const { return _next; }

 private:
  friend class QorSolutionI;
  friend class QorSolutionHashTableI;
  QorSolutionElementI* _element;
  QorSolutionElementListI* _next = nullptr;
  QorSolutionElementListI* _prev = nullptr;
  QorSolutionElementListI* _bucketNext = nullptr;
};

// Extractable to node, by identity; bucket count a power of two.
class QorSolutionHashTableI : public QorMemoryManagerObjectI {
 public:
  QorSolutionHashTableI(QorGenAlloc* alloc, long buckets);
  ~QorSolutionHashTableI() override;
  long getBucketCount() const { return _size; }
  bool add(QorSolutionElementListI* node);
  QorSolutionElementListI* find(const QorExtractableI* e) const;
  void remove(QorSolutionElementListI* node);

 private:
  long bucket(const QorExtractableI* e) const {
    return static_cast<long>((reinterpret_cast<uintptr_t>(e) >> 6) & static_cast<uintptr_t>(_size - 1));
  }
  QorSolutionElementListI** _buckets;
  long _size;
};

class QorSolutionI : public QorRttiMemoryManagerObjectI {
  QOR_RTTI_DECL(QorSolutionI, QorRttiMemoryManagerObjectI)
 public:
  QorSolutionI(QorGenAlloc* alloc, const char* name);
  ~QorSolutionI() override;

  const char* getName() const { return _name; }
  long getCount() const { return _count; }
  QorSolutionElementListI* getFirst() const { return _first; }
  QorExtractableI* getObjective() const { return _objective; }
  bool hasLookupTable() const { return _lookup != nullptr; }
  long getLookupBucketCount() const { return _lookup ? _lookup->getBucketCount() : 0; }

  void add(QorSolutionElementI* e);
  QorSolutionElementListI* getElementList(const QorExtractableI* e) const;
  QorSolutionElementI* getSafeElement(const QorExtractableI* e) const;
  QorSavedNumVarI* getElement(const QorNumVarI* var) const;
  QorSavedObjectiveI* getElement(const QorObjectiveI* objective) const;
  QorSavedNumVarI* getSafeNumVar(const QorNumVarI* var) const;
  QorSavedObjectiveI* getSafeObjective(const QorObjectiveI* objective) const;
  QorSavedNumVarI* getAndAddNumVar(QorNumVarI* var);
  QorSavedNumVarI* getAndAddIntVar(QorNumVarI* var);
  QorSavedObjectiveI* getAndAddObjective(QorObjectiveI* objective);
  void setObjective(QorObjectiveI* objective);
  void remove(const QorExtractableI* e);

  void store(QorAlgorithmI* alg);
  void restore(QorAlgorithmI* alg, const QorSolutionI* except) const;
  bool isFeasible(QorAlgorithmI* alg) const;
  void copy(const QorSolutionI* src);
  bool isEquivalent(const QorSolutionI* other) const;
  bool isBetterThan(const QorSolutionI* other) const;
  bool isWorseThan(const QorSolutionI* other) const { return other->isBetterThan(this); }
  QorSolutionI* makeClone(QorGenAlloc* alloc) const;
  void display(std::ostream& os) const;
  void makeMTSafe() { buildHash(); }
  double getTolerance() const { return _tolerance; }

 private:
  void buildHash();
  QorSolutionElementListI* _first = nullptr;
  QorSolutionElementListI* _last = nullptr;
  long _count = 0;
  QorExtractableI* _objective = nullptr;
  QorSolutionHashTableI* _lookup = nullptr;
  const char* _name;
  double _tolerance = 1e-10;
};

class QorSolution {
 public:
  class Exception : public QorException {
   public:
    explicit Exception(const char* message) : QorException(message, 0) {}
  };
  class AlreadyPresentException : public Exception {
   public:
    AlreadyPresentException(const QorSolutionI* s, const QorExtractableI* e)
        : Exception("Extractable already present in solution"), _solution(s), _extractable(e) {}
    const QorExtractableI* getExtractable() const { return _extractable; }
    const QorSolutionI* getSolution() const { return _solution; }

   private:
    const QorSolutionI* _solution;
    const QorExtractableI* _extractable;
  };
  class NotPresentException : public Exception {
   public:
    NotPresentException(const QorSolutionI* s, const QorExtractableI* e)
        : Exception("Extractable not present in solution"), _solution(s), _extractable(e) {}
    const QorExtractableI* getExtractable() const { return _extractable; }
    const QorSolutionI* getSolution() const { return _solution; }

   private:
    const QorSolutionI* _solution;
    const QorExtractableI* _extractable;
  };

  // An algorithm that cannot do an operation on elements of a type.
  class OperationNotSupportedException : public Exception {
   public:
    OperationNotSupportedException(const QorAlgorithmI* algorithm, const char* operation, const char* type)
        : Exception("Operation not supported by the algorithm"), _algorithm(algorithm), _operation(operation),
          _type(type) {}
    const QorAlgorithmI* getAlgorithm() const { return _algorithm; }
    const char* getOperation() const { return _operation; }
    const char* getTypeName() const { return _type; }

   private:
    const QorAlgorithmI* _algorithm;
    const char* _operation;
    const char* _type;
  };

  QorSolution(QorSolutionI* impl = nullptr) : _impl(impl) {}
  QorSolution(const QorEnv& env, const char* name = nullptr);
  QorSolution(const QorMemoryManager& mm, const char* name = nullptr);
  QorSolutionI* getImpl() const { return _impl; }
  void end();

  void add(const QorNumVar& var) const;
  void add(const QorIntVar& var) const;
  void add(const QorObjective& objective) const;
  void remove(const QorExtractableI* e) const;
  double getValue(const QorNumVar& var) const;
  long getValue(const QorIntVar& var) const;
  double getValue(const QorObjective& objective) const;
  long getMin(const QorIntVar& var) const;
  long getMax(const QorIntVar& var) const;
  bool isInDomain(const QorIntVar& var, long v) const;
  void setValue(const QorNumVar& var, double x) const;
  void setValue(const QorIntVar& var, long v) const;
  void setMin(const QorIntVar& var, long v) const;
  void setMax(const QorIntVar& var, long v) const;
  void setDomain(const QorIntVar& var, long min, long max) const;
  void setValue(const QorObjective& objective, double x) const;
  void setRestorable(const QorExtractableI* e) const;
  void setNonRestorable(const QorExtractableI* e) const;
  bool isRestorable(const QorExtractableI* e) const;
  void store(const QorAlgorithm& alg) const;
  void restore(const QorAlgorithm& alg) const;
  bool isFeasible(const QorAlgorithm& alg) const;

 private:
  QorSolutionI* _impl;
};

std::ostream& operator<<(std::ostream& os, const QorSolution& s);

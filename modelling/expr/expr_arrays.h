// Arrays of variables and expressions (handles over extractable arrays), and
// the array form of number arrays.
#pragma once

#include <ostream>
#include <type_traits>

#include "modelling/expr/num_var.h"
#include "modelling/objects/extractable_array.h"

class QorNumExprArray;
class QorIntExprArray;
class QorIntVarArray;

// Key of the property that ties an integer variable to the object values of its domain.
inline constexpr const char* QorIntVarAnyDomainProperty = "anyDomainProp";

class QorNumVarArray : public QorExtractableArray {
 public:
  QorNumVarArray(QorArrayI* impl = nullptr) : QorExtractableArray(impl) {}
  QorNumVarArray(const QorEnv& env, long n = 0) : QorExtractableArray(env, n) {}
  // One new variable per bound pair (each through add, which takes one use).
  QorNumVarArray(const QorEnv& env, QorNumArray lbs, QorNumArray ubs, QorNumVarType type = QORFLOAT);
  QorNumVarArray(const QorEnv& env, double lb, QorNumArray ubs, QorNumVarType type = QORFLOAT);
  QorNumVarArray(const QorEnv& env, QorNumArray lbs, double ub, QorNumVarType type = QORFLOAT);
  // n variables [lb, ub] of the type, stored directly.
  QorNumVarArray(const QorEnv& env, long n, double lb, double ub, QorNumVarType type = QORFLOAT);
  // n must equal the number of variables given (1 to 10).
  template <class... More>
    requires(sizeof...(More) < 10 && (std::is_convertible_v<More, QorNumVar> && ...))
  QorNumVarArray(const QorEnv& env, long n, QorNumVar x1, More... more) : QorExtractableArray(env, 0) {
    checkCount("QorNumVarArray", n, 1 + sizeof...(More));
    addCounted(x1.getImpl());
    (addCounted(QorNumVar(more).getImpl()), ...);
  }

  QorNumVarI* get(long i) const { return static_cast<QorNumVarI*>((*this)[i]); }
  QorNumVar operator()(long i) const { return QorNumVar(get(i)); }
  using QorExtractableArray::operator[];
  // The element at a position given by an expression (modelling/expr/element.h).
  QorNumExprArg operator[](const QorIntExprArg& index) const;
  void add(QorNumVar v) { QorExtractableArray::add(QorExtractable(v.getImpl())); }
  // Sets every variable's bounds without its own notice, then one array notice.
  void setBounds(QorNumArray lbs, QorNumArray ubs);

  // New handles over new arrays holding the same elements.
  QorNumExprArray toNumExprArray() const;
  QorIntExprArray toIntExprArray() const;
  QorIntVarArray toIntVarArray() const;
  // Slot i = the clone of element i in env (the element's own environment when env is null).
  QorNumVarArray getClone(QorEnvI* env = nullptr) const;

 protected:
  // Appends through a counted handle: the element gains one use.
  void addCounted(QorNumExprI* e);
  // Raises the explicit-list count error of the class.
  static void checkCount(const char* cls, long n, long k);
  // Raises QorBadConversion at the first float variable.
  void checkNoFloat() const;
};

class QorIntVarArray : public QorNumVarArray {
 public:
  QorIntVarArray(QorArrayI* impl = nullptr) : QorNumVarArray(impl) {}
  QorIntVarArray(const QorEnv& env, long n = 0) : QorNumVarArray(env, n) {}
  QorIntVarArray(const QorEnv& env, QorIntArray lbs, QorIntArray ubs);
  QorIntVarArray(const QorEnv& env, long lb, QorIntArray ubs);
  QorIntVarArray(const QorEnv& env, QorIntArray lbs, long ub);
  // n variables over one shared domain [lb, ub], stored directly.
  QorIntVarArray(const QorEnv& env, long n, long lb, long ub);
  // n unnamed variables [0, size of values], all carrying one "anyDomainProp" property.
  QorIntVarArray(const QorEnv& env, long n, QorAnyArray values, const char* name);
  template <class... More>
    requires(sizeof...(More) < 10 && (std::is_convertible_v<More, QorIntVar> && ...))
  QorIntVarArray(const QorEnv& env, long n, QorIntVar x1, More... more) : QorNumVarArray(env, 0) {
    checkCount("QorIntVarArray", n, 1 + sizeof...(More));
    addCounted(x1.getImpl());
    (addCounted(QorIntVar(more).getImpl()), ...);
  }

  QorIntVar operator()(long i) const { return QorIntVar(get(i)); }
  using QorNumVarArray::operator[];
  QorIntExprArg operator[](const QorIntExprArg& index) const;
  void add(QorIntVar v) { QorExtractableArray::add(QorExtractable(v.getImpl())); }
  // One use added to each element.
  QorIntExprArray toIntExprArray() const;
  QorNumVarArray toNumVarArray() const;
  QorIntVarArray getClone(QorEnvI* env = nullptr) const;
};

class QorBoolVarArray : public QorIntVarArray {
 public:
  QorBoolVarArray(QorArrayI* impl = nullptr) : QorIntVarArray(impl) {}
  QorBoolVarArray(const QorEnv& env, long n = 0) : QorIntVarArray(env, n) {}
  // Shares a's implementation once every element is a boolean or a 0/1 integer variable.
  QorBoolVarArray(const QorIntVarArray& a);
  template <class... More>
    requires(sizeof...(More) < 10 && (std::is_convertible_v<More, QorBoolVar> && ...))
  QorBoolVarArray(const QorEnv& env, long n, QorBoolVar x1, More... more) : QorIntVarArray(env, 0) {
    checkCount("QorBoolVarArray", n, 1 + sizeof...(More));
    addCounted(x1.getImpl());
    (addCounted(QorBoolVar(more).getImpl()), ...);
  }

  QorBoolVar operator()(long i) const { return QorBoolVar(get(i)); }
  QorBoolVarArray getClone(QorEnvI* env = nullptr) const;
};

class QorNumExprArray : public QorExtractableArray {
 public:
  QorNumExprArray(QorArrayI* impl = nullptr) : QorExtractableArray(impl) {}
  QorNumExprArray(const QorEnv& env, long n = 0) : QorExtractableArray(env, n) {}
  QorNumExprI* get(long i) const { return static_cast<QorNumExprI*>((*this)[i]); }
  void add(QorNumExprArg e) { QorExtractableArray::add(QorExtractable(e.getImpl())); }
  using QorExtractableArray::operator[];
  // The element at a position given by an expression (modelling/expr/element.h).
  QorNumExprArg operator[](const QorIntExprArg& index) const;
  // One more use of every element; and back.
  QorNumExprArray lockExprs() const;
  void releaseExprs() const;
};

class QorIntExprArray : public QorNumExprArray {
 public:
  QorIntExprArray(QorArrayI* impl = nullptr) : QorNumExprArray(impl) {}
  QorIntExprArray(const QorEnv& env, long n = 0) : QorNumExprArray(env, n) {}
  QorIntExprI* get(long i) const { return static_cast<QorIntExprI*>((*this)[i]); }
  using QorNumExprArray::operator[];
  QorIntExprArg operator[](const QorIntExprArg& index) const;
  QorIntExprArray lockExprs() const;
  QorIntExprArray getClone(QorEnvI* env = nullptr) const;
};

// The array form: "[", elements separated by ", " (a line end instead of the
// blank after every tenth), "]"; an empty handle writes nothing.
std::ostream& operator<<(std::ostream& os, const QorNumArray& a);
std::ostream& operator<<(std::ostream& os, const QorIntArray& a);

// Arrays of extractables (over the environment's segmented arrays) and the
// insertion-ordered element list of models and and/or constraints.
#pragma once

#include <ostream>

#include "modelling/env/arrays.h"
#include "modelling/env/env.h"
#include "modelling/objects/extractable.h"

class QorExtractableArray {
 public:
  QorExtractableArray(QorArrayI* impl = nullptr) : _impl(impl) {}
  QorExtractableArray(QorEnv env, long n = 0);
  QorExtractableArray(const QorMemoryManager& m, long n);
  // n must equal the number of objects given (1 to 10).
  template <class... More>
  QorExtractableArray(QorEnv env, long n, QorExtractable x1, More... more) : _impl(nullptr) {
    static_assert(sizeof...(More) < 10, "at most ten objects");
    constexpr long k = 1 + sizeof...(More);
    if (n != k) wrongCount(k);
    *this = QorExtractableArray(env, 0);
    add(x1);
    (add(QorExtractable(more)), ...);
  }

  QorArrayI* getImpl() const { return _impl; }
  QorEnvI* getEnvI() const;
  long getSize() const { return _impl ? _impl->getSize() : 0; }
  QorExtractableI* operator[](long i) const { return static_cast<QorExtractableI**>(slot(i))[0]; }
  QorExtractableI*& operator[](long i) { return static_cast<QorExtractableI**>(slot(i))[0]; }

  void add(QorExtractable x);
  void add(long n, QorExtractable x);
  void add(QorExtractableArray other);
  void remove(long first, long n = 1);
  void clear();
  long find(QorExtractable x) const;
  void removeMarked();
  void replaceByClone(QorEnvI* env);
  void setNames(const char* base);
  void endElements();
  // Deletes the array implementation (not the elements).
  void end();

 protected:
  [[noreturn]] void wrongCount(long k);
  void* slot(long i) const { return _impl->getElement(i); }
  QorArrayI* _impl;
};

std::ostream& operator<<(std::ostream& os, const QorExtractableArray& a);

// Writes "[", the elements separated by ", " (a line end after every tenth), "]".
template <class F>
void QorPrintArrayItems(std::ostream& os, long n, F printItem) {
  os << "[";
  for (long i = 0; i < n; ++i) {
    if (i > 0) {
      os << ",";
      if (i % 10 == 0)
        os << std::endl;
      else
        os << " ";
    }
    printItem(i);
  }
  os << "]";
}

class QorExtractableList {
 public:
  struct Cell {
    Cell* next;
    QorExtractableI* elem;
  };

  QorExtractableList() : _env(nullptr), _first(nullptr), _last(&_first) {}
  QorExtractableList(const QorExtractableList&) = delete;
  QorExtractableList& operator=(const QorExtractableList&) = delete;

  QorEnvI* getEnv() const { return _env; }
  void setEnv(QorEnvI* env) { _env = env; }
  Cell* getFirst() const { return _first; }
  bool isEmpty() const { return _first == nullptr; }
  long getSize() const;

  // Appends one cell for x, allocated in env.
  void append(QorEnvI* env, QorExtractableI* x);
  void add(QorExtractableArray array);
  // Drops every occurrence of the array's elements, and elements already ended
  // or marked; dropped elements go to removed when it has an implementation.
  void remove(QorExtractableArray toRemove, QorExtractableArray removed);
  // Unlinks the first cell of x; false when x is not listed.
  bool removeFirst(QorExtractableI* x);
  // Drops ended or marked elements (one pass); adds them to removed when given.
  long dropMarked(QorExtractableArray* removed = nullptr);
  // Frees every cell; the elements are untouched.
  void clear();

 private:
  QorEnvI* _env;
  Cell* _first;
  Cell** _last;
};

// The row and column cache: rows, columns and coefficients queued before they reach the problem.
#pragma once

#include <cstddef>

#include "vorax.h"

// The library's cache record, used in place (no fields or virtual operations of our own).
struct QorVoraxCache : vrxcache {
  class Hook {
   public:
    virtual ~Hook() {}
    virtual int numCols() = 0;
    virtual int numRows() = 0;
    virtual int newRow(vrxenv* env, vrxlp* lp, char sense, double rhs, double rng, const char* name) = 0;
    virtual int delRows(vrxenv* env, vrxlp* lp, int begin, int end) = 0;
    virtual int delRows(vrxenv* env, vrxlp* lp, int* mask) = 0;
    virtual int setRowName(vrxenv* env, vrxlp* lp, QorVoraxCache* cache, int index, const char* name) = 0;
    virtual int newCol(vrxenv* env, vrxlp* lp, double obj, double lb, double ub, const char* name) = 0;
    virtual int delCols(vrxenv* env, vrxlp* lp, int begin, int end) = 0;
    virtual int delCols(vrxenv* env, vrxlp* lp, int* mask) = 0;
    virtual int addNZ(vrxenv* env, vrxlp* lp, int row, int col, double value) = 0;
    virtual int setColName(vrxenv* env, vrxlp* lp, QorVoraxCache* cache, int index, const char* name) = 0;
    virtual int flush(vrxenv* env, vrxlp* lp) = 0;
  };

  Hook* getHook() const { return static_cast<Hook*>(hook); }

  static int initCache(vrxenv* env, QorVoraxCache*& cache, vrxlp* lp);
  static void finitCache(vrxenv* env, QorVoraxCache*& cache);
  static void freeCache(vrxenv* env, QorVoraxCache*& cache);
  // The inner handle that the separate cache entry points take.
  static void* innerEnv(vrxenv* env);

  int freeCtype(vrxenv* env);
  int newRow(vrxenv* env, vrxlp* lp, char sense, double rhs, double rng, const char* name);
  int newCol(vrxenv* env, vrxlp* lp, double obj, double lb, double ub, const char* name);
  int setBounds(vrxenv* env, vrxlp* lp, int count, const int* indices, const char* which, const double* values);
  int setSense(vrxenv* env, vrxlp* lp, int count, const int* indices, const char* senses);
  int setRng(vrxenv* env, vrxlp* lp, int count, const int* indices, const double* values);
};

static_assert(offsetof(vrxcache, nPendingNZ) == 128 && offsetof(vrxcache, hook) == 192,
              "cache record layout");

// Every request goes to the problem at once; the problem keeps its own cache consistent.
class InternalHook : public QorVoraxCache::Hook {
 public:
  static InternalHook instance;
  int numCols() override { return 0; }
  int numRows() override { return 0; }
  int newRow(vrxenv* env, vrxlp* lp, char sense, double rhs, double rng, const char* name) override;
  int delRows(vrxenv* env, vrxlp* lp, int begin, int end) override;
  int delRows(vrxenv* env, vrxlp* lp, int* mask) override;
  int setRowName(vrxenv* env, vrxlp* lp, QorVoraxCache* cache, int index, const char* name) override;
  int newCol(vrxenv* env, vrxlp* lp, double obj, double lb, double ub, const char* name) override;
  int delCols(vrxenv* env, vrxlp* lp, int begin, int end) override;
  int delCols(vrxenv* env, vrxlp* lp, int* mask) override;
  int addNZ(vrxenv* env, vrxlp* lp, int row, int col, double value) override;
  int setColName(vrxenv* env, vrxlp* lp, QorVoraxCache* cache, int index, const char* name) override;
  int flush(vrxenv*, vrxlp*) override { return 0; }
};

// Keeps new rows, columns and coefficients in a separate cache until flush.
class ExternalHook : public QorVoraxCache::Hook {
 public:
  explicit ExternalHook(QorVoraxCache* c) : cache(c) {}
  QorVoraxCache* cache;
  int numCols() override { return cache->nPendingCols; }
  int numRows() override { return cache->nPendingRows; }
  int newRow(vrxenv* env, vrxlp* lp, char sense, double rhs, double rng, const char* name) override;
  int delRows(vrxenv* env, vrxlp* lp, int begin, int end) override;
  int delRows(vrxenv* env, vrxlp* lp, int* mask) override;
  int setRowName(vrxenv* env, vrxlp* lp, QorVoraxCache* cache, int index, const char* name) override;
  int newCol(vrxenv* env, vrxlp* lp, double obj, double lb, double ub, const char* name) override;
  int delCols(vrxenv* env, vrxlp* lp, int begin, int end) override;
  int delCols(vrxenv* env, vrxlp* lp, int* mask) override;
  int addNZ(vrxenv* env, vrxlp* lp, int row, int col, double value) override;
  int setColName(vrxenv* env, vrxlp* lp, QorVoraxCache* cache, int index, const char* name) override;
  int flush(vrxenv* env, vrxlp* lp) override;
};

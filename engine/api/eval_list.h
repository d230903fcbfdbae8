// The table of named evaluators of a solver object: scripts ask whether a
// name is an evaluator, list the names with their argument kinds, and create
// an evaluator from a name and the values of a call's arguments.
#pragma once

#include <cstddef>
#include <new>

#include "engine/core/memory/ext_array.h"
#include "modelling/env/arrays.h"

class QorCPI;
class QorEnv;
class QorIntVarEvalI;
class QorIntValueEvalI;

class QacEvalList {
 public:
  enum Type : long { VarEval = 0, ValueEval = 1 };
  // Argument kinds: the address of a long (IntArg), of a double (FloatArg) or
  // of an array handle.
  enum ArgKind : long { IntArg = 0, FloatArg = 1, IntArrayArg = 2, FloatArrayArg = 3, IntVarArrayArg = 4,
                        FloatVarArrayArg = 5 };

  // One entry: the name scripts call and the kinds of its arguments. Each
  // entry overrides the create operation of its type.
  class EvalInfo {
   public:
    EvalInfo(QorCPI* solver, Type type, const char* name, QorIntArray kinds)
        : _solver(solver), _type(type), _name(name), _kinds(kinds) {}
    virtual ~EvalInfo() { _kinds.end(); }
    // Back to the solver's persistent allocator, where entries are made.
    void operator delete(EvalInfo* p, std::destroying_delete_t, size_t size);
    virtual QorIntVarEvalI* createVarEval(QorEnv env, QorAnyArray args) const;
    virtual QorIntValueEvalI* createValueEval(QorEnv env, QorAnyArray args) const;
    QorCPI* getSolver() const { return _solver; }
    Type getType() const { return _type; }
    const char* getName() const { return _name; }
    QorIntArray getArgKinds() const { return _kinds; }

   private:
    QorCPI* _solver;
    Type _type;
    const char* _name;
    QorIntArray _kinds;
  };

  explicit QacEvalList(QorCPI* solver);
  ~QacEvalList();
  QacEvalList(const QacEvalList&) = delete;
  QacEvalList& operator=(const QacEvalList&) = delete;

  void init();
  void addEvalInfo(EvalInfo* info) { _infos.add(info); }
  // The first entry of that name (case ignored) and exactly those kinds.
  EvalInfo* getEvalInfo(const char* name, QorIntArray kinds) const;
  bool exists(const char* name) const;
  long getSize() const { return _infos.getSize(); }
  EvalInfo* getEvalInfo(long i) const { return _infos[i]; }
  QorCPI* getSolver() const { return _solver; }

 private:
  QorCPI* _solver;
  QacZTRExtArray<EvalInfo*> _infos;
};

// Walks a table in its order: read the entry at the index, advance the
// index, stop at the count.
class QacEvalIterator {
 public:
  explicit QacEvalIterator(const QacEvalList* list) : _list(list), _index(0) {}
  bool ok() const { return _index < _list->getSize(); }
  QacEvalList::EvalInfo* operator*() const { return _list->getEvalInfo(_index); }
  QacEvalIterator& operator++() {
    ++_index;
    return *this;
  }

 private:
  const QacEvalList* _list;
  long _index;
};

// Collected maps and tuple sets for the tests of the constructs over them: a
// map over a fixed list, read through an iterator that counts its uses.
#pragma once

#include <vector>

#include "engine/api/kalcp_maps.h"
#include "modelling/env/env.h"
#include "modelling/env/memory.h"
#include "modelling/objects/symbol_expr.h"

// A map over a fixed list of numbers or integer expressions. It counts the
// iterators it hands out and the ends they see, and refuses a count other
// than its declared size when it has one.
class ListMapI : public QorNumCollectedMapI {
 public:
  ListMapI(QorEnvI* env, std::vector<double> values, QorNumCollectedMap::Type type, long first = 0)
      : QorNumCollectedMapI(env), _values(std::move(values)), _type(type), _first(first) {}
  ListMapI(QorEnvI* env, std::vector<QorIntExprI*> exprs, long first = 0)
      : QorNumCollectedMapI(env), _exprs(std::move(exprs)), _type(QorNumCollectedMap::IntVar), _first(first) {}

  class Iterator : public QorNumCollectedMapIteratorI {
   public:
    Iterator(QorGenAlloc* alloc, const ListMapI* map) : QorNumCollectedMapIteratorI(alloc, map), _list(map) {}
    ~Iterator() override { ++_list->deleted; }
    QorNumExprArg getSubstitutionAsNumVar() override { return QorNumExprArg(_list->_exprs[_pos]); }
    QorIntExprArg getSubstitutionAsIntVar() override {
      if (_list->unboundAt == _pos) throw QorNumCollectedMapUnboundException(_list, _list->_exprs[_pos], nullptr);
      return QorIntExprArg(_list->_exprs[_pos]);
    }
    double getSubstitutionAsNum() override { return _list->_values[_pos]; }
    long getSubstitutionAsInt() override { return long(_list->_values[_pos]); }
    long getPos() const override { return _pos; }
    long getIndex() const override { return _list->_first + _pos; }
    bool ok() const override { return _pos < _list->size(); }
    QorNumCollectedMapIteratorI& operator++() override {
      ++_pos;
      return *this;
    }
    void end() override { ++_list->ended; }

   private:
    const ListMapI* _list;
    long _pos = 0;
  };

  long size() const { return long(_type >= QorNumCollectedMap::NumVar ? _exprs.size() : _values.size()); }
  long getNbDim() const override { return 1; }
  bool isIntIndexed() const override { return true; }
  QorIntRangeExprI* getRange() const override { return nullptr; }
  long getMinIndex(QorAdvModelEvaluatorI*) const override { return _first; }
  QorNumCollectedMap::Type getType() const override { return _type; }
  QorNumCollectedMapIteratorI* getIterator(QorAdvModelEvaluatorI*) const override {
    ++handedOut;
    QorGenAlloc* alloc = getEnv()->getGeneralAllocator();
    return new (alloc) Iterator(alloc, this);
  }
  void lockExprs() override {}
  void releaseExprs() override {}
  void checkRange(QorAdvModelEvaluatorI*, long count) const override {
    checkedCount = count;
    if (declared >= 0 && declared != count) throw QorNumCollectedMapRangeException(this);
  }
  bool areAllElementsBound(QorAdvModelEvaluatorI*) const override { return _type < QorNumCollectedMap::NumVar; }
  QorExtractableI* makeClone(QorEnvI* env) const override {
    if (_type >= QorNumCollectedMap::NumVar) return new (env) ListMapI(env, _exprs, _first);
    return new (env) ListMapI(env, _values, _type, _first);
  }
  void visitSubExtractables(QorExtractableVisitor* v) override {
    v->beginVisit(this);
    v->endVisit(this);
  }

  mutable long handedOut = 0, ended = 0, deleted = 0, checkedCount = -1;
  long declared = -1;
  long unboundAt = -1;

 private:
  std::vector<double> _values;
  std::vector<QorIntExprI*> _exprs;
  QorNumCollectedMap::Type _type;
  long _first;
};

// A tuple set standing for a table constraint's values; never evaluated.
class StillTupleSetI : public QorTupleSetExprI {
 public:
  explicit StillTupleSetI(QorEnvI* env) : QorTupleSetExprI(env) {}
  QorExtractableI* makeClone(QorEnvI* env) const override { return new (env) StillTupleSetI(env); }
  void visitSubExtractables(QorExtractableVisitor* v) override {
    v->beginVisit(this);
    v->endVisit(this);
  }
};

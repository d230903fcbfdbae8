// Bases of generators (one index over a collection, with filters) and of
// comprehensions (an ordered list of generators).
#pragma once

#include "modelling/objects/extractable_array.h"

class QorConstraintI;

class QorGeneratorI : public QorExtractableI {
  QOR_RTTI_DECL(QorGeneratorI, QorExtractableI)
  QOR_CP_HOOKS_DECL(QorGeneratorI)
 public:
  struct FilterCell {
    FilterCell* next;
    QorConstraintI* filter;
  };

  explicit QorGeneratorI(QorEnvI* env) : QorExtractableI(env), _used(0), _filterEnv(nullptr), _first(nullptr), _tail(&_first) {}
  ~QorGeneratorI() override;

  void atRemove(QorExtractableI* removed = nullptr, void* data = nullptr) override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void end() override;
  bool hasNongroundType() const override { return true; }
  bool isGenerator() const override { return true; }
  long getExprUsed() const override { return _used; }
  virtual bool isOpen() const { return false; }
  virtual void* getIndexKey() const = 0;
  virtual bool generatesDuplicates() const = 0;
  virtual void* getDiscreteDataCollection() const = 0;
  virtual bool hasDiscreteDataCollection() const { return false; }

  void release();
  void incrExprUsed() { ++_used; }
  QorGeneratorI* suchThat(QorConstraintI* filter);
  QorGeneratorI* suchThat(long value);
  FilterCell* getFirstFilter() const { return _first; }
  void displayFilters(std::ostream& os) const;

 protected:
  long _used;
  QorEnvI* _filterEnv;
  FilterCell* _first;
  FilterCell** _tail;
};

class QorComprehensionI : public QorExtractableI {
  QOR_RTTI_DECL(QorComprehensionI, QorExtractableI)
  QOR_CP_HOOKS_DECL(QorComprehensionI)
 public:
  // Takes over generators (count words allocated from env).
  QorComprehensionI(QorEnvI* env, long count, QorGeneratorI** generators);
  ~QorComprehensionI() override;

  QorExtractableI* makeClone(QorEnvI* env) const override;
  void visitSubExtractables(QorExtractableVisitor* v) override;
  void end() override;
  void display(std::ostream& os) const override;
  bool hasNongroundType() const override { return true; }
  bool isComprehension() const override { return true; }
  long getExprUsed() const override { return _used; }

  void release();
  void incrExprUsed() { ++_used; }
  long getCount() const { return _count; }
  QorGeneratorI* getGenerator(long i) const { return _generators[i]; }
  // A comprehension over the given generators (the array is copied).
  static QorComprehensionI* Make(QorEnvI* env, long count, QorGeneratorI* const* generators);

 private:
  long _used;
  long _count;
  QorGeneratorI** _generators;
};

void QorReleaseGenerator(QorEnvI* env, QorGeneratorI* g);
void QorReleaseComprehension(QorEnvI* env, QorComprehensionI* c);

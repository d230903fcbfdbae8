// Per-algorithm solution manager: solution operations per model class.
#pragma once

#include "modelling/env/memory.h"
#include "modelling/env/plugin.h"
#include "modelling/env/rtti.h"

class QorAlgorithmI;
class QorSolutionElementI;

class QorSolutionOperationsI : public QorMemoryManagerObjectI {
 public:
  enum { ForceStore = 1, ForceRestore = 2, ForceIsFeasible = 4 };
  QorSolutionOperationsI(QorGenAlloc* alloc, long typeIndex) : QorMemoryManagerObjectI(alloc), _typeIndex(typeIndex), _flags(0) {}
  virtual QorSolutionOperationsI* makeClone(QorGenAlloc* alloc) const = 0;
  virtual void store(QorAlgorithmI* a, QorSolutionElementI* e) const = 0;
  virtual void restore(QorAlgorithmI* a, const QorSolutionElementI* e) const = 0;
  virtual bool isFeasible(QorAlgorithmI* a, const QorSolutionElementI* e) const = 0;
  long getTypeIndex() const { return _typeIndex; }
  int getFlags() const { return _flags; }
  void setFlags(int f) { _flags = f; }

 protected:
  long _typeIndex;
  int _flags;
};

class QorDefaultSolutionOperationsI : public QorSolutionOperationsI {
 public:
  explicit QorDefaultSolutionOperationsI(QorGenAlloc* alloc) : QorSolutionOperationsI(alloc, 0) {}
  QorSolutionOperationsI* makeClone(QorGenAlloc* alloc) const override;
  void store(QorAlgorithmI* a, QorSolutionElementI* e) const override;
  void restore(QorAlgorithmI* a, const QorSolutionElementI* e) const override;
  bool isFeasible(QorAlgorithmI* a, const QorSolutionElementI* e) const override;
};

class QorSolutionManagerI : public QorPlugIn {
  QOR_RTTI_DECL(QorSolutionManagerI, QorPlugIn)
 public:
  explicit QorSolutionManagerI(QorAlgorithmI* algorithm);
  explicit QorSolutionManagerI(QorEnvI* env);
  ~QorSolutionManagerI() override;

  QorAlgorithmI* getAlgorithm() const { return _algorithm; }
  // Operations of a type index: the table entry, or the default beyond it.
  QorSolutionOperationsI* getOperations(long typeIndex) const {
    return typeIndex < _size ? _table[typeIndex] : _default;
  }
  QorSolutionOperationsI* getDefaultOperations() const { return _default; }
  long getTableSize() const { return _size; }
  void sizeTo(long typeIndex);
  void setSolutionOps(QorSolutionOperationsI* ops);
  void removeSolutionOps(long typeIndex);
  void setForceCallStore(long typeIndex) { setFlag(typeIndex, QorSolutionOperationsI::ForceStore, true); }
  void setForceCallRestore(long typeIndex) { setFlag(typeIndex, QorSolutionOperationsI::ForceRestore, true); }
  void setForceCallIsFeasible(long typeIndex) { setFlag(typeIndex, QorSolutionOperationsI::ForceIsFeasible, true); }
  void clearForceCallStore(long typeIndex) { setFlag(typeIndex, QorSolutionOperationsI::ForceStore, false); }
  void clearForceCallRestore(long typeIndex) { setFlag(typeIndex, QorSolutionOperationsI::ForceRestore, false); }
  void clearForceCallIsFeasible(long typeIndex) { setFlag(typeIndex, QorSolutionOperationsI::ForceIsFeasible, false); }
  bool forceCallStore(long typeIndex) const { return hasFlag(typeIndex, QorSolutionOperationsI::ForceStore); }
  bool forceCallRestore(long typeIndex) const { return hasFlag(typeIndex, QorSolutionOperationsI::ForceRestore); }
  bool forceCallIsFeasible(long typeIndex) const { return hasFlag(typeIndex, QorSolutionOperationsI::ForceIsFeasible); }

 private:
  void setFlag(long typeIndex, int flag, bool on);
  bool hasFlag(long typeIndex, int flag) const;
  QorAlgorithmI* _algorithm;
  QorSolutionOperationsI** _table;
  long _size;
  QorSolutionOperationsI* _default;
};

// The sort-sense property of set-valued model objects, and the listener
// protocol by which a collection tells dependent objects that it changed.
#pragma once

#include "modelling/collections/collection.h"
#include "modelling/env/properties.h"

class QorSortSetPropertyI : public QorNamedPropertyI {
  QOR_RTTI_DECL(QorSortSetPropertyI, QorNamedPropertyI)
public:
  static const char* const SortSet;
  QorSortSetPropertyI(QorGenAlloc* alloc, QorDataCollection::SortSense sense)
      : QorNamedPropertyI(alloc), _sense(sense) {}
  const char* getName() const override { return SortSet; }
  QorNamedPropertyI* makeClone(QorMemoryManager mm) const override;
  QorDataCollection::SortSense getSense() const { return _sense; }

private:
  QorDataCollection::SortSense _sense;
};

class QorDataChangeListenerI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorDataChangeListenerI, QorRttiEnvObjectI)
public:
  explicit QorDataChangeListenerI(QorEnvI* env) : QorRttiEnvObjectI(env) {}
  virtual void change() const = 0;
};

class QorDataChangeNotifierI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorDataChangeNotifierI, QorRttiEnvObjectI)
public:
  explicit QorDataChangeNotifierI(QorEnvI* env) : QorRttiEnvObjectI(env) {}
  // The cells belong to the environment's memory; owners of listeners
  // unregister them in their own destructors.
  ~QorDataChangeNotifierI() override {}
  void registerListener(QorDataChangeListenerI* listener);
  void unregisterListener(QorDataChangeListenerI* listener);
  // Tells every listener, the most recently registered first.
  virtual void change() const;

private:
  struct Cell {
    QorDataChangeListenerI* listener;
    Cell* next;
  };
  Cell* _listeners = nullptr;
};

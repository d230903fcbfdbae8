#include "modelling/collections/notifier.h"

#include "modelling/env/env.h"

const char* const QorSortSetPropertyI::SortSet = "SortSet";

QorNamedPropertyI* QorSortSetPropertyI::makeClone(QorMemoryManager) const {
  throw QorWrongUsage("can not clone this property");
}

void QorDataChangeNotifierI::registerListener(QorDataChangeListenerI* listener) {
  Cell* cell = static_cast<Cell*>(_env->alloc(sizeof(Cell)));
  cell->listener = listener;
  cell->next = _listeners;
  _listeners = cell;
}

void QorDataChangeNotifierI::unregisterListener(QorDataChangeListenerI* listener) {
  Cell** link = &_listeners;
  while (*link) {
    Cell* cell = *link;
    if (cell->listener == listener) {
      *link = cell->next;
      _env->free(cell, sizeof(Cell));
    } else {
      link = &cell->next;
    }
  }
}

void QorDataChangeNotifierI::change() const {
  for (Cell* cell = _listeners; cell; cell = cell->next) cell->listener->change();
}

#include "modelling/collections/handles.h"

#include "modelling/collections/iterator.h"
#include "modelling/env/env.h"
#include "modelling/env/symbol.h"

QorDiscreteDataCollectionI* QorDiscreteDataCollection::dimpl() const {
  if (!_impl) throw QorEmptyHandleException("QorDiscreteDataCollection: Using empty handle");
  return getImpl();
}

QorDataIterator* QorDiscreteDataCollection::iterator() const {
  QorDiscreteDataCollectionI* c = dimpl();
  return c->iterator(c->getEnv()->getGeneralAllocator());
}

QorInt QorDiscreteDataCollection::getIndex(const char* text) const {
  QorDiscreteDataCollectionI* c = dimpl();
  QorSymbolI* symbol = c->getEnv()->getSymbolTable()->make(text);
  return c->getIndexOfAny(symbol);
}

QorInt QorIntCollection::getValue(QorInt position) const {
  if (!_impl) throw QorEmptyHandleException("QorIntCollection: Using empty handle");
  return getImpl()->getValue(position);
}

QorNum QorNumCollection::getValue(QorInt position) const {
  if (!_impl) throw QorEmptyHandleException("QorNumCollection: Using empty handle");
  return getImpl()->getValue(position);
}

QorAny QorAnyCollection::getValue(QorInt position) const {
  if (!_impl) throw QorEmptyHandleException("QorAnyCollection: Using empty handle");
  return getImpl()->getValue(position);
}

// One value of the modelling language as arrays and the model builder pass it
// around: a tag and a payload word. A value never owns what it points to.
#pragma once

#include "modelling/objects/typed_value.h"

class QorExtractable;
class QorIntExprArg;
class QorIntVar;
class QorIntIndex;
class QorNumExprArg;
class QorNumVar;
class QorNumIndex;
class QorConstraint;
class QorDiscreteDataCollection;
class QorIntCollectionExprArg;
class QorNumCollectionExprArg;
class QorMapI;
class QorTupleExprArg;
class QorSymbolExprArg;
class QorTuple;
class QorTupleSetExprArg;
class QorSymbolCollectionExprArg;

class QorKalObject : public QorObjectBase {
 public:
  QorKalObject() : QorObjectBase() {}
  QorKalObject(const QorKalObject& o) = default;
  QorKalObject(const QorObjectBase& o) : QorObjectBase(o) {}
  QorKalObject(long v) : QorObjectBase(v) {}
  QorKalObject(int v) : QorObjectBase((long)v) {}
  QorKalObject(double v) : QorObjectBase(v) {}
  QorKalObject(const QorSymbol& s) : QorObjectBase(s) {}
  QorKalObject(const char* text) : QorObjectBase(text) {}
  QorKalObject(const QorIntExprArg& e);
  QorKalObject(const QorIntVar& v);
  QorKalObject(const QorIntIndex& i);
  QorKalObject(const QorNumExprArg& e);
  QorKalObject(const QorNumVar& v);
  QorKalObject(const QorNumIndex& i);
  QorKalObject(const QorIntCollectionExprArg& e);
  QorKalObject(const QorNumCollectionExprArg& e);
  QorKalObject(const QorIntCollection& c);
  QorKalObject(const QorNumCollection& c);
  // Ranges are never held: raises QorWrongUsage.
  QorKalObject(const QorNumRange& r);
  QorKalObject(const QorAnyCollection& c);
  // Needs a collection: asks it for its kind.
  QorKalObject(const QorDiscreteDataCollection& c);
  QorKalObject(const QorExtractable& e);
  QorKalObject(const QorConstraint& c);
  QorKalObject(QorMapI* map);
  // Tuple expressions: 33, a tuple index 35, a tuple pattern 64 when constant
  // and 67 otherwise; a null handle gives 33.
  QorKalObject(const QorTupleExprArg& e);
  QorKalObject(const QorSymbolExprArg& e);
  QorKalObject(const QorTuple& t);
  QorKalObject(const QorTupleSetExprArg& e);
  QorKalObject(const QorSymbolCollectionExprArg& e);
  QorKalObject(Type type, void* pointer) : QorObjectBase(type, pointer) {}
  ~QorKalObject() override {}

  QorKalObject& operator=(const QorKalObject& o) = default;

  // Tag of a model object stored as a language value.
  static Type GetType(const QorExtractable& e);
  QorKalObject getClone(QorEnvI* env) const { return QorKalObject(QorObjectBase::getClone(env)); }
  void display(std::ostream& os) const;

  // Raw word, for slot storage.
  uint64_t getWord() const { return _payload; }
  static QorKalObject FromWord(Type type, uint64_t word) {
    QorKalObject v;
    v._type = type;
    v._payload = word;
    return v;
  }
};

std::ostream& operator<<(std::ostream& os, const QorKalObject& v);

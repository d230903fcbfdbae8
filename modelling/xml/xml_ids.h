// Identifiers of the objects of one XML document: object to identifier while
// writing, identifier to object while reading.
#pragma once

#include "modelling/env/hash.h"
#include "modelling/env/rtti.h"

class QorEnvI;
class QorArrayI;

class QorXmlIdTable : public QorEnvHashTable<const void*, long> {
 public:
  explicit QorXmlIdTable(QorEnvI* env);
  ~QorXmlIdTable() override {}
};

class QorXmlIdManager {
 public:
  explicit QorXmlIdManager(QorEnvI* env);
  QorXmlIdManager(const QorXmlIdManager&) = delete;
  QorXmlIdManager& operator=(const QorXmlIdManager&) = delete;

  // The object's identifier (absent 0), or -1 (absent 1).
  long hasId(const void* object, long& absent) const;
  // The object's identifier, handing out the next one when it has none.
  long getId(const void* object, long& absent);
  long getId(const void* object) {
    long absent;
    return getId(object, absent);
  }
  // Records the pair unless the object has an identifier already.
  void insert(const void* object, long id);
  long getMaxId();
  long getLastId() const { return _lastId; }
  const void* getObjectById(long id) const;
  bool checkRttiOfObjectById(long typeIndex, const QorRtti* object) const;
  bool checkRttiOfObjectById(long typeIndex, long id) const;
  bool checkTypeOfObjectById(QorTypeInfo typeInfo, const QorRtti* object) const;
  bool checkTypeOfObjectById(QorTypeInfo typeInfo, long id) const;
  void clear();
  const QorXmlIdTable& getTable() const { return _table; }
  QorEnvI* getEnv() const { return _env; }

 private:
  QorXmlIdTable _table;
  long _lastId;
  QorEnvI* _env;
};

// Objects rebuilt by identifier. Identifiers index the table directly; an
// entry also tells whether it holds an array cell rather than a modelling
// object, so that arrays never pass for objects and the reverse.
class QorXmlObjectHandler {
 public:
  explicit QorXmlObjectHandler(QorEnvI* env);
  ~QorXmlObjectHandler();
  QorXmlObjectHandler(const QorXmlObjectHandler&) = delete;
  QorXmlObjectHandler& operator=(const QorXmlObjectHandler&) = delete;

  void addLink2Obj(long id, const void* object) { link(id, object, false); }
  // Records the cell of an array read (one pointer holding the array).
  void addLink2Array(long id, const void* cell) { link(id, cell, true); }
  void* getObjectById(long id) const;
  bool isValidId(long id) const;
  bool isArrayId(long id) const;
  // The modelling object under id, null for none or for an array cell.
  QorRtti* getRttiById(long id) const;
  void clearLink2Obj();
  long getSize() const;
  // Appends other's table (positions keep their identifiers when this one is empty).
  void addAll(const QorXmlObjectHandler& other);
  bool checkRttiOfObjectById(long typeIndex, const QorRtti* object) const;
  bool checkRttiOfObjectById(long typeIndex, long id) const;
  bool checkTypeOfObjectById(QorTypeInfo typeInfo, const QorRtti* object) const;
  bool checkTypeOfObjectById(QorTypeInfo typeInfo, long id) const;

 private:
  void link(long id, const void* object, bool isArray);
  QorArrayI* _table;  // tagged pointers: bit 0 set for an array cell
  QorEnvI* _env;
};

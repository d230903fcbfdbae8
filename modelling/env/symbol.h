// Unique environment-owned copies of texts, compared by address.
#pragma once

#include "modelling/env/exceptions.h"
#include "modelling/env/hash.h"
#include "modelling/env/kal_base.h"
#include "modelling/env/memory.h"

class QorEnvI;
class QorEnv;

// A symbol: its environment and its own copy of the text (24 bytes). Each
// text has one symbol per environment, so symbols compare by address.
class QorSymbolI : public QorKalBaseObjectI {
  QOR_RTTI_DECL(QorSymbolI, QorKalBaseObjectI)
 public:
  QorSymbolI(QorEnvI* env, const char* text);
  ~QorSymbolI() override;
  const char* getName() const { return _name; }
  bool isSymbol() const override { return true; }
  // The symbol of the same text in the other environment.
  QorRttiEnvObjectI* makeKalClone(QorEnvI* env) const override;
  void display(std::ostream& os) const;

 private:
  char* _name;
};

class QorSymbol {
 public:
  QorSymbol(QorSymbolI* impl = nullptr) : _impl(impl) {}
  QorSymbolI* getImpl() const { return _impl; }
  const char* getName() const { return _impl ? _impl->getName() : nullptr; }
  bool operator==(const QorSymbol& o) const { return _impl == o._impl; }

 private:
  QorSymbolI* _impl;
};

class QorUndefinedSymbol : public QorException {
 public:
  explicit QorUndefinedSymbol(const char* name);
};

class QorSymbolTable : public QorStringHashTable<QorSymbolI*> {
 public:
  QorSymbolTable(const QorMemoryManager& mm, long n);
  QorSymbolTable(const QorEnv& env, long n);
  ~QorSymbolTable() override;
  QorSymbolI* make(const char* text);
  QorSymbolI* get(const char* text) const;
};

// Interning for a stack allocator, which has no environment: texts are
// copied on the system heap and live as long as the table.
class QorStackSymbolTable {
 public:
  QorStackSymbolTable();
  ~QorStackSymbolTable();
  QorStackSymbolTable(const QorStackSymbolTable&) = delete;
  QorStackSymbolTable& operator=(const QorStackSymbolTable&) = delete;
  const char* intern(const char* text);

 private:
  struct Node {
    Node* next;
    char* text;
  };
  void grow();
  Node** _buckets;
  long _size;
  long _count;
};

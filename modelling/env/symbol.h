// Unique environment-owned copies of texts, compared by address.
#pragma once

#include "modelling/env/exceptions.h"
#include "modelling/env/hash.h"
#include "modelling/env/memory.h"

class QorEnvI;
class QorEnv;

// A symbol: its environment and its own copy of the text (24 bytes).
class QorSymbolI {
 public:
  QorSymbolI(QorEnvI* env, const char* text);
  virtual ~QorSymbolI();
  void operator delete(QorSymbolI* p, std::destroying_delete_t, size_t size);
  static void* operator new(size_t size, QorEnvI* env);
  static void operator delete(void*, QorEnvI*) {}
  const char* getName() const { return _name; }
  QorEnvI* getEnv() const { return _env; }

 private:
  QorEnvI* _env;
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

#include "modelling/env/symbol.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>

#include "modelling/env/env.h"

void QorThrowBadHashIndex() { throw QorWrongUsage("Hash function returned bad index"); }

long QorSymbolHashFunction(QorSymbol s, long n) {
  return QorIntegerHashFunction(static_cast<long>(reinterpret_cast<intptr_t>(s.getImpl())), n);
}
long QorSymbolCompFunction(QorSymbol a, QorSymbol b) { return a.getImpl() == b.getImpl(); }

// --- symbols ---

QorSymbolI::QorSymbolI(QorEnvI* env, const char* text) : QorKalBaseObjectI(env), _name(env->strDup(text)) {}

QorSymbolI::~QorSymbolI() { _env->strFree(_name); }

QorRttiEnvObjectI* QorSymbolI::makeKalClone(QorEnvI* env) const { return env->getSymbolTable()->make(_name); }

void QorSymbolI::display(std::ostream& os) const { os << (_name ? _name : "(null)"); }

QorUndefinedSymbol::QorUndefinedSymbol(const char* name) : QorException(nullptr, 0) {
  const char* shown = name ? name : "?";
  size_t n = std::strlen(shown) + 26;
  char* text = new (std::nothrow) char[n];
  if (!text) throw QorMemoryException();
  std::snprintf(text, n, "%s%s", "Access undefined symbol: ", shown);
  _message = text;
  _copy = 1;
}

// --- symbol table ---

QorSymbolTable::QorSymbolTable(const QorMemoryManager& mm, long n) : QorStringHashTable<QorSymbolI*>(mm, n) {}

QorSymbolTable::QorSymbolTable(const QorEnv& env, long n)
    : QorStringHashTable<QorSymbolI*>(env.getImpl()->getMemoryManager(), n) {}

QorSymbolTable::~QorSymbolTable() {
  QorEnv env = QorGetEnv(QorMemoryManager(_alloc));
  if (_buckets && env.getImpl() && !env.getImpl()->isEnding()) {
    for (long i = 0; i < _size; ++i)
      for (Entry* e = _buckets[i]; e; e = e->next) delete e->value;
  }
  clear();
}

QorSymbolI* QorSymbolTable::make(const char* text) {
  if (!text) throw QorUndefinedSymbol("");
  if (Entry* e = lookup(text)) return e->value;
  QorEnvI* env = QorGetEnv(QorMemoryManager(_alloc)).getImpl();
  if (!env) throw QorEnv::IncompatibleMemoryManagerException();
  QorSymbolI* s = new (env) QorSymbolI(env, text);
  try {
    addWithoutCheck(s->getName(), s);
  } catch (...) {
    delete s;
    throw;
  }
  return s;
}

QorSymbolI* QorSymbolTable::get(const char* text) const {
  if (!text) throw QorUndefinedSymbol("");
  Entry* e = lookup(text);
  return e ? e->value : nullptr;
}

// --- stack interning ---

QorStackSymbolTable::QorStackSymbolTable() : _buckets(nullptr), _size(31), _count(0) {
  _buckets = static_cast<Node**>(std::calloc(static_cast<size_t>(_size), sizeof(Node*)));
  if (!_buckets) throw QorMemoryException();
}

QorStackSymbolTable::~QorStackSymbolTable() {
  for (long i = 0; i < _size; ++i) {
    Node* n = _buckets[i];
    while (n) {
      Node* next = n->next;
      std::free(n->text);
      std::free(n);
      n = next;
    }
  }
  std::free(_buckets);
}

const char* QorStackSymbolTable::intern(const char* text) {
  if (!text) return nullptr;
  long i = QorStringHashFunction(text, _size);
  for (Node* n = _buckets[i]; n; n = n->next)
    if (std::strcmp(n->text, text) == 0) return n->text;
  Node* n = static_cast<Node*>(std::malloc(sizeof(Node)));
  char* copy = n ? strdup(text) : nullptr;
  if (!copy) {
    std::free(n);
    throw QorMemoryException();
  }
  n->text = copy;
  n->next = _buckets[i];
  _buckets[i] = n;
  if (++_count > 2 * _size) grow();
  return copy;
}

void QorStackSymbolTable::grow() {
  long size = 2 * _size;
  Node** fresh = static_cast<Node**>(std::calloc(static_cast<size_t>(size), sizeof(Node*)));
  if (!fresh) return;  // keep the longer chains
  for (long i = 0; i < _size; ++i) {
    Node* n = _buckets[i];
    while (n) {
      Node* next = n->next;
      long j = QorStringHashFunction(n->text, size);
      n->next = fresh[j];
      fresh[j] = n;
      n = next;
    }
  }
  std::free(_buckets);
  _buckets = fresh;
  _size = size;
}

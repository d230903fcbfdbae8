#include "mip/extraction/extractor.h"

#include <cstdlib>
#include <cstring>

#include "mip/extraction/manager.h"
#include "modelling/expr/num_expr.h"

QorPluginRegistryBase::QorPluginRegistryBase(long size, void* def) : defaultEntry(def), entrySize(size) {}

QorPluginRegistryBase::~QorPluginRegistryBase() { std::free(entries); }

void QorPluginRegistryBase::growDense(long index) {
  long n = count + 8;
  while (n <= index) n *= 2;
  char* grown = static_cast<char*>(std::malloc(static_cast<size_t>(n * entrySize)));
  if (!grown) throw QorMemoryException();
  if (entries) std::memcpy(grown, entries, static_cast<size_t>(count * entrySize));
  for (long i = count; i < n; ++i) std::memcpy(grown + i * entrySize, defaultEntry, static_cast<size_t>(entrySize));
  std::free(entries);
  entries = grown;
  count = n;
}

void QorPluginRegistryBase::setRegistry(long index, const void* entry) {
  if (index < 0) return;
  size_t size = static_cast<size_t>(entrySize);
  if (index < count) {
    std::memcpy(entries + index * entrySize, entry, size);
    return;
  }
  if (!entries && entrySize <= kShortEntry && index >= kShortFrom) {
    for (int k = 0; k < nShort; ++k) {
      if (shortIndex[k] == index) {
        std::memcpy(shortEntries + k * entrySize, entry, size);
        return;
      }
    }
    if (nShort < kShort) {
      shortIndex[nShort] = index;
      shortMask |= 1UL << (static_cast<unsigned long>(index) & 63);
      std::memcpy(shortEntries + nShort * entrySize, entry, size);
      ++nShort;
      return;
    }
  }
  // Into the table, with whatever the short list holds.
  long top = index;
  for (int k = 0; k < nShort; ++k) top = shortIndex[k] > top ? shortIndex[k] : top;
  if (top >= count) growDense(top);
  for (int k = 0; k < nShort; ++k) std::memcpy(entries + shortIndex[k] * entrySize, shortEntries + k * entrySize, size);
  nShort = 0;
  shortMask = 0;
  std::memcpy(entries + index * entrySize, entry, size);
}

void QorVrxExtractor::setManger(QorLPExtractorManager* m) {
  manager = m;
  solver = m ? m->getSolver() : nullptr;
}

void QorVrxExtractor::appendTo(QorVrxExtractor** head) {
  next = nullptr;
  while (*head) head = &(*head)->next;
  *head = this;
}

void QorVrxExtractor::removeFrom(QorVrxExtractor** head) {
  for (QorVrxExtractor** p = head; *p; p = &(*p)->next) {
    if (*p == this) {
      *p = next;
      break;
    }
  }
  next = nullptr;
}

QorLPExtractor::Function::Function(QorLPExtractor* o)
    : object(o), extract(&QorLPExtractor::defaultExtract), remove(&QorLPExtractor::defaultRemove),
      change(&QorLPExtractor::defaultChange) {}
QorLPExtractor::Function::Function(QorLPExtractor* o, QorLPExtractFn e, QorLPRemoveFn r)
    : object(o), extract(e), remove(r), change(&QorLPExtractor::defaultChange) {}
QorLPExtractor::Function::Function(QorLPExtractor* o, QorChangeFn c)
    : object(o), extract(&QorLPExtractor::defaultExtract), remove(&QorLPExtractor::defaultRemove), change(c) {}

QorLPExtractor::QorLPExtractor(QorEnv env)
    : QorVrxExtractor(env), defaultFunction(this), methods(sizeof(Function), &defaultFunction) {}

QorLPExtractor::~QorLPExtractor() {
  if (manager) manager->removeExtractor(this);
}

void QorLPExtractor::registerLPMethods(long typeIndex, QorLPExtractor* object, QorLPExtractFn extract,
                                       QorLPRemoveFn remove) {
  Function f(object, extract, remove);
  methods.setRegistry(typeIndex, &f);
}

void QorLPExtractor::registerChangeMethod(long typeIndex, QorLPExtractor* object, QorChangeFn change) {
  Function f(object, change);
  methods.setRegistry(typeIndex, &f);
}

QorExprExtractor::QorExprExtractor(QorEnv env)
    : QorVrxExtractor(env),
      defaultFunction{this, &QorExprExtractor::defaultExtract, &QorExprExtractor::defaultChange},
      methods(sizeof(Function), &defaultFunction) {}

QorExprExtractor::~QorExprExtractor() {
  if (manager) manager->removeExtractor(this);
}

void QorExprExtractor::registerExtractExpr(long typeIndex, QorExprExtractor* object, QorExprExtractFn extract) {
  Function f{object, extract, &QorExprExtractor::defaultChange};
  methods.setRegistry(typeIndex, &f);
}

void QorExprExtractor::registerChangeMethod(long typeIndex, QorExprExtractor* object, QorChangeFn change) {
  Function f{object, &QorExprExtractor::defaultExtract, change};
  methods.setRegistry(typeIndex, &f);
}

int* QorExprExtractor::makeIndex(const QorNumExprI* e) {
  manager->setMaxId();
  long id = e->getId();
  if (ExtractionRecord* r = manager->exprRecord(id)) {
    if (r->data && ++r->useCount != 0) return static_cast<int*>(r->data->result);
  }
  return manager->doMakeIndex(e);
}

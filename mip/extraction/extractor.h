// Extractor bases: the manager binding, the method tables indexed by dense
// type index, and column reuse for expression extractors.
#pragma once

#include <type_traits>

#include "mip/solver/carray.h"
#include "modelling/env/env.h"
#include "modelling/env/rtti.h"

class QorExtractableI;
class QorNumExprI;
class QorChange;
class QorVoraxI;
class QorLPExtractorManager;
class QorVrxExtractor;
class QorLPExtractor;
class QorExprExtractor;

// Growable table of fixed-size entries; unset slots hold a copy of the default.
// The first few entries are kept in a short list, so that a table with a
// handful of entries at high indexes (the parsers made for every nested
// extraction) costs no block as large as the highest index.
class QorPluginRegistryBase {
 public:
  static constexpr int kShort = 24;
  static constexpr long kShortEntry = 32;
  static constexpr long kShortFrom = 8;  // the lowest indexes go straight to the table

  QorPluginRegistryBase(long entrySize, void* defaultEntry);
  ~QorPluginRegistryBase();
  QorPluginRegistryBase(const QorPluginRegistryBase&) = delete;
  QorPluginRegistryBase& operator=(const QorPluginRegistryBase&) = delete;
  void setRegistry(long index, const void* entry);
  const void* lookup(long index) const {
    if (index >= 0 && index < count) return entries + index * entrySize;
    // Most misses leave at the mask, without a look at the short list.
    if (!(shortMask >> (static_cast<unsigned long>(index) & 63) & 1)) return defaultEntry;
    for (int k = 0; k < nShort; ++k)
      if (shortIndex[k] == index) return shortEntries + k * entrySize;
    return defaultEntry;
  }

  char* entries = nullptr;
  void* defaultEntry;
  long count = 0;
  long entrySize;

 private:
  void growDense(long index);
  int nShort = 0;
  unsigned long shortMask = 0;  // bit (index mod 64) of every index in the short list
  long shortIndex[kShort];
  alignas(16) char shortEntries[kShort * kShortEntry];
};

class QorVrxExtractor : public QorRtti {
  QOR_RTTI_DECL(QorVrxExtractor, QorRtti)
 public:
  explicit QorVrxExtractor(QorEnv env) : env(env.getImpl()) {}
  ~QorVrxExtractor() override {}
  virtual bool isConsistent() const = 0;
  virtual bool isConsistent(QorVrxExtractor* other) const = 0;
  void setManger(QorLPExtractorManager* m);
  void appendTo(QorVrxExtractor** head);
  void removeFrom(QorVrxExtractor** head);
  QorLPExtractorManager* getManager() const { return manager; }
  QorVoraxI* getSolver() const { return solver; }
  QorEnvI* getEnvI() const { return env; }

  QorLPExtractorManager* manager = nullptr;
  QorVoraxI* solver = nullptr;
  QorVrxExtractor* next = nullptr;
  QorEnvI* env;
};

// Bound methods are stored as plain functions taking the running object.
typedef long (*QorLPExtractFn)(QorLPExtractor*, const QorExtractableI*, void**);
typedef long (*QorLPRemoveFn)(QorLPExtractor*, const QorExtractableI*, void*);
typedef long (*QorChangeFn)(QorVrxExtractor*, const QorChange*, void*);
typedef int* (*QorExprExtractFn)(QorExprExtractor*, const QorNumExprI*);

namespace qor_detail {
template <class M>
struct MemberTraits;
template <class X, class O, class D>
struct MemberTraits<long (X::*)(const O*, D)> {
  using Owner = X;
  using Object = O;
};
template <class X, class O>
struct MemberTraits<int* (X::*)(const O*)> {
  using Owner = X;
  using Object = O;
};
}  // namespace qor_detail

class QorLPExtractor : public QorVrxExtractor {
  QOR_RTTI_DECL(QorLPExtractor, QorVrxExtractor)
 public:
  struct Function {
    Function(QorLPExtractor* o);
    Function(QorLPExtractor* o, QorLPExtractFn e, QorLPRemoveFn r);
    Function(QorLPExtractor* o, QorChangeFn c);
    QorLPExtractor* object;
    QorLPExtractFn extract;
    QorLPRemoveFn remove;
    QorChangeFn change;
  };

  explicit QorLPExtractor(QorEnv env);
  ~QorLPExtractor() override;

  void registerLPMethods(long typeIndex, QorLPExtractor* object, QorLPExtractFn extract, QorLPRemoveFn remove);
  void registerChangeMethod(long typeIndex, QorLPExtractor* object, QorChangeFn change);
  const Function& getFunction(long typeIndex) const {
    return *static_cast<const Function*>(methods.lookup(typeIndex));
  }

  static long defaultExtract(QorLPExtractor*, const QorExtractableI*, void**) { return 0; }
  static long defaultRemove(QorLPExtractor*, const QorExtractableI*, void*) { return 0; }
  static long defaultChange(QorVrxExtractor*, const QorChange*, void* data) { return data == nullptr; }

  // Thunks over member functions: extract<&X::m> with m(const O*, void**).
  template <auto M>
  static long extractThunk(QorLPExtractor* self, const QorExtractableI* o, void** data) {
    using T = qor_detail::MemberTraits<decltype(M)>;
    return (static_cast<typename T::Owner*>(self)->*M)(static_cast<const typename T::Object*>(o), data);
  }
  template <auto M>
  static long removeThunk(QorLPExtractor* self, const QorExtractableI* o, void* data) {
    using T = qor_detail::MemberTraits<decltype(M)>;
    return (static_cast<typename T::Owner*>(self)->*M)(static_cast<const typename T::Object*>(o), data);
  }
  template <auto M>
  static long changeThunk(QorVrxExtractor* self, const QorChange* c, void* data) {
    using T = qor_detail::MemberTraits<decltype(M)>;
    return (static_cast<typename T::Owner*>(self)->*M)(static_cast<const typename T::Object*>(c),
                                                       static_cast<void**>(data));
  }

  Function defaultFunction;
  QorPluginRegistryBase methods;
  // Set by the logical extractor (exactly that class: a derived one clears it).
  bool logicalExtractor = false;
};

class QorExprExtractor : public QorVrxExtractor {
  QOR_RTTI_DECL(QorExprExtractor, QorVrxExtractor)
 public:
  struct Function {
    QorExprExtractor* object;
    QorExprExtractFn extract;
    QorChangeFn change;
  };

  explicit QorExprExtractor(QorEnv env);
  ~QorExprExtractor() override;
  bool isConsistent() const override { return true; }
  bool isConsistent(QorVrxExtractor*) const override { return true; }

  void registerExtractExpr(long typeIndex, QorExprExtractor* object, QorExprExtractFn extract);
  void registerChangeMethod(long typeIndex, QorExprExtractor* object, QorChangeFn change);
  const Function& getFunction(long typeIndex) const {
    return *static_cast<const Function*>(methods.lookup(typeIndex));
  }
  // The column cell of an expression, reusing an existing column.
  int* makeIndex(const QorNumExprI* e);

  static int* defaultExtract(QorExprExtractor*, const QorNumExprI*) { return nullptr; }
  static long defaultChange(QorVrxExtractor*, const QorChange*, void* data) { return data == nullptr; }

  template <auto M>
  static int* extractThunk(QorExprExtractor* self, const QorNumExprI* e) {
    using T = qor_detail::MemberTraits<decltype(M)>;
    return (static_cast<typename T::Owner*>(self)->*M)(static_cast<const typename T::Object*>(e));
  }

  Function defaultFunction;
  QorPluginRegistryBase methods;
};

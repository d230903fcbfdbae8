// Long-lived service objects deleted by their environment, removal of model
// objects with the recycle bin, and the deleter interface.
#pragma once

#include "modelling/env/hash.h"
#include "modelling/env/plugin.h"
#include "modelling/env/rtti.h"

class QorEnvI;
class QorExtractableI;
class QorArrayI;
class QorExtractableArray;

// Registered with its environment from construction to deletion; the
// environment deletes the ones still registered when it ends, newest first.
class QorDestroyableI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorDestroyableI, QorRttiEnvObjectI)
 public:
  explicit QorDestroyableI(QorEnvI* env);
  ~QorDestroyableI() override;

 private:
  bool _registered;
};

// The environment's registry: a hash set of destroyables plus a list, newest first.
class QorDestroyableRegistry {
 public:
  struct Node {
    QorDestroyableI* object;
    Node* prev;
    Node* next;
  };
  struct Entry {
    Entry* next;
    QorDestroyableI* key;
    Node* value;
  };
  explicit QorDestroyableRegistry(QorEnvI* env);
  ~QorDestroyableRegistry();
  QorDestroyableRegistry(const QorDestroyableRegistry&) = delete;
  QorDestroyableRegistry& operator=(const QorDestroyableRegistry&) = delete;

  void add(QorDestroyableI* d);
  void remove(QorDestroyableI* d);
  bool contains(QorDestroyableI* d) const;
  Node* getHead() const { return _head; }
  long getCount() const { return _count; }
  long getCapacity() const { return _capacity; }

 private:
  long index(const void* d) const;
  QorEnvI* _env;
  Node* _head;
  long _count;
  long _capacity;
  Entry** _buckets;
};

// Collects the objects of one removal and runs the cascade.
class QorRecycleBinI : public QorEnvObjectI {
 public:
  explicit QorRecycleBinI(QorEnvI* env);
  ~QorRecycleBinI() override;
  void add(QorExtractableI* x);
  void add(QorArrayI* a);
  void removeFromAll();
  void startReleaseMode() { _releaseMode = 1; }
  void endReleaseMode();
  void end();
  QorArrayI* getBatch() const { return _batch; }
  QorArrayI* getPending() const { return _pending; }
  long isReleaseMode() const { return _releaseMode; }
  QorAny2AnyHashTable* getDestroyedSet() const { return _destroyed; }
  bool isDestroyed(const void* x) const { return _destroyed->contains(const_cast<void*>(x)); }

 private:
  QorArrayI* _batch;
  QorArrayI* _pending;
  long _releaseMode;
  QorAny2AnyHashTable* _destroyed;
};

// Replaces the recycle bin when installed (the MIP layer installs one).
class QorBaseDeleterI : public QorNotifiedPlugIn {
  QOR_RTTI_DECL(QorBaseDeleterI, QorNotifiedPlugIn)
 public:
  explicit QorBaseDeleterI(QorEnvI* env) : QorNotifiedPlugIn(env) {}
  virtual void removeFromAll(long flag) = 0;
  virtual void addToBeExtracted(QorExtractableI* x) = 0;
  virtual void removeToBeExtracted(QorExtractableI* x) = 0;
  virtual void inhibit(long flag) = 0;
  virtual void end(QorExtractableI* x, long keep) = 0;
  virtual void fastEnd(QorExtractableI* x) = 0;
  virtual void end(QorExtractableArray a, long keep) = 0;
  virtual void setVerbosityLevel(long level) = 0;
  virtual void addLink(QorExtractableI* a, QorExtractableI* b) = 0;
  virtual void removeLink(QorExtractableI* a, QorExtractableI* b) = 0;
  virtual bool hasLink(QorExtractableI* a, QorExtractableI* b) = 0;
};

// The language's display callback; one at most per environment.
class QorKalDisplayI : public QorDestroyableI {
  QOR_RTTI_DECL(QorKalDisplayI, QorDestroyableI)
 public:
  explicit QorKalDisplayI(QorEnvI* env) : QorDestroyableI(env) {}
  virtual void display(const QorRttiEnvObjectI* object) = 0;
  static void Register(QorEnvI* env, QorKalDisplayI* d);
  static void Unregister(QorEnvI* env, QorKalDisplayI* d);
  static bool HasInstance(QorEnvI* env);
  static QorKalDisplayI* GetInstance(QorEnvI* env);
};

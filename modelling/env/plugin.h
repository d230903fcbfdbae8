// Named plug-ins and add-ons, plug-ins told of every model change, and the
// language's display callback.
#pragma once

#include "modelling/env/rtti.h"

class QorEnvI;
class QorAlgorithmI;
class QorChange;
class QorExtractableI;
class QorDestroyableI;

class QorPlugIn : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorPlugIn, QorRtti)
 public:
  explicit QorPlugIn(QorEnvI* env) : QorRttiEnvObjectI(env), _next(nullptr) {}
  QorPlugIn* getNext() const { return _next; }
  void setNext(QorPlugIn* n) { _next = n; }

 private:
  friend class QorPlugInManager;
  QorPlugIn* _next;
};

class QorNotifiedPlugIn : public QorPlugIn {
  QOR_RTTI_DECL(QorNotifiedPlugIn, QorPlugIn)
 public:
  explicit QorNotifiedPlugIn(QorEnvI* env, QorAlgorithmI* algorithm = nullptr)
      : QorPlugIn(env), _algorithm(algorithm) {}
  // A plug-in deleted while still registered leaves the change broadcast first.
  ~QorNotifiedPlugIn() override;
  virtual void apply(const QorChange& c, const QorExtractableI* e) = 0;
  virtual void removeAlgorithm(QorAlgorithmI*) {}
  QorAlgorithmI* getAlgorithm() const { return _algorithm; }
  void setAlgorithm(QorAlgorithmI* a) { _algorithm = a; }

 private:
  QorAlgorithmI* _algorithm;
};

class QorPlugInAddon : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorPlugInAddon, QorRtti)
 public:
  explicit QorPlugInAddon(QorEnvI* env) : QorRttiEnvObjectI(env), _next(nullptr) {}
  virtual void init(QorPlugIn* p) = 0;
  virtual void end(QorPlugIn* p) = 0;
  QorPlugInAddon* getNext() const { return _next; }
  void setNext(QorPlugInAddon* n) { _next = n; }

 private:
  friend class QorPlugInManager;
  QorPlugInAddon* _next;
};

class QorPlugInManager {
 public:
  struct QorCell {
    char* name;
    QorPlugIn* plugIns;
    QorPlugInAddon* addons;
    QorCell* next;
    void end();
  };
  struct Node {
    QorNotifiedPlugIn* plugIn;
    Node* next;
  };

  explicit QorPlugInManager(QorEnvI* env) : _cells(nullptr), _env(env), _notified(nullptr) {}
  ~QorPlugInManager();
  QorPlugInManager(const QorPlugInManager&) = delete;
  QorPlugInManager& operator=(const QorPlugInManager&) = delete;

  QorCell* findCell(const char* name) const;
  QorCell* findOrCreateCell(const char* name);
  void add(QorPlugIn* p, const char* name);
  void add(QorPlugInAddon* a, const char* name);
  void remove(QorPlugIn* p, const char* name);
  void remove(QorPlugInAddon* a, const char* name);
  bool isCreated(QorTypeInfo type, const char* name) const;
  void addNotified(QorNotifiedPlugIn* p);
  void removeNotified(QorNotifiedPlugIn* p);
  void apply(const QorChange& c, const QorExtractableI* e);
  void removeAlgorithm(QorAlgorithmI* a);
  Node* getNotified() const { return _notified; }
  QorEnvI* getEnv() const { return _env; }

 private:
  QorCell* _cells;
  QorEnvI* _env;
  Node* _notified;
};

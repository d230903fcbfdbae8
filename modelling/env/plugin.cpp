#include "modelling/env/plugin.h"

#include <cstring>

#include "modelling/env/algorithm.h"
#include "modelling/env/destroyable.h"
#include "modelling/env/env.h"
#include "modelling/objects/extractable.h"

void QorPlugInManager::QorCell::end() {
  for (QorPlugIn* p = plugIns; p;) {
    QorPlugIn* next = p->getNext();
    delete p;
    p = next;
  }
  plugIns = nullptr;
  for (QorPlugInAddon* a = addons; a;) {
    QorPlugInAddon* next = a->getNext();
    delete a;
    a = next;
  }
  addons = nullptr;
}

QorPlugInManager::~QorPlugInManager() {
  while (QorCell* c = _cells) {
    _cells = c->next;
    _env->strFree(c->name);
    c->end();
    _env->free(c, sizeof(QorCell));
  }
}

QorPlugInManager::QorCell* QorPlugInManager::findCell(const char* name) const {
  for (QorCell* c = _cells; c; c = c->next)
    if (std::strcmp(c->name, name) == 0) return c;
  return nullptr;
}

QorPlugInManager::QorCell* QorPlugInManager::findOrCreateCell(const char* name) {
  QorEnvMutexScope lock(_env->getEnvMutex());
  if (QorCell* c = findCell(name)) return c;
  char* copy = _env->strDup(name);
  QorCell* c;
  try {
    c = static_cast<QorCell*>(_env->alloc(sizeof(QorCell)));
  } catch (...) {
    _env->strFree(copy);
    throw;
  }
  c->name = copy;
  c->plugIns = nullptr;
  c->addons = nullptr;
  c->next = _cells;
  _cells = c;
  return c;
}

void QorPlugInManager::add(QorPlugIn* p, const char* name) {
  QorEnvMutexScope lock(_env->getEnvMutex());
  QorCell* c = findOrCreateCell(name);
  p->setNext(c->plugIns);
  c->plugIns = p;
  for (QorPlugInAddon* a = c->addons; a; a = a->getNext()) a->init(p);
}

void QorPlugInManager::add(QorPlugInAddon* a, const char* name) {
  QorEnvMutexScope lock(_env->getEnvMutex());
  QorCell* c = findOrCreateCell(name);
  a->setNext(c->addons);
  c->addons = a;
  for (QorPlugIn* p = c->plugIns; p; p = p->getNext()) a->init(p);
}

void QorPlugInManager::remove(QorPlugIn* p, const char* name) {
  QorEnvMutexScope lock(_env->getEnvMutex());
  QorCell* c = findCell(name);
  if (!c) return;
  for (QorPlugInAddon* a = c->addons; a; a = a->getNext()) a->end(p);
  for (QorPlugIn** link = &c->plugIns; *link; link = &(*link)->_next) {
    if (*link == p) {
      *link = p->getNext();
      p->setNext(nullptr);
      return;
    }
  }
}

void QorPlugInManager::remove(QorPlugInAddon* a, const char* name) {
  QorEnvMutexScope lock(_env->getEnvMutex());
  QorCell* c = findCell(name);
  if (!c) return;
  for (QorPlugIn* p = c->plugIns; p; p = p->getNext()) a->end(p);
  for (QorPlugInAddon** link = &c->addons; *link; link = &(*link)->_next) {
    if (*link == a) {
      *link = a->getNext();
      a->setNext(nullptr);
      return;
    }
  }
}

bool QorPlugInManager::isCreated(QorTypeInfo type, const char* name) const {
  QorCell* c = findCell(name);
  if (!c) return false;
  for (QorPlugInAddon* a = c->addons; a; a = a->getNext())
    if (a->getTypeInfo() == type) return true;
  return false;
}

void QorPlugInManager::addNotified(QorNotifiedPlugIn* p) {
  QorEnvMutexScope lock(_env->getEnvMutex());
  Node* n = static_cast<Node*>(_env->alloc(sizeof(Node)));
  n->plugIn = p;
  n->next = _notified;
  _notified = n;
}

QorNotifiedPlugIn::~QorNotifiedPlugIn() {
  if (QorPlugInManager* m = getEnv() ? getEnv()->getPlugInManager() : nullptr) m->removeNotified(this);
}

void QorPlugInManager::removeNotified(QorNotifiedPlugIn* p) {
  QorEnvMutexScope lock(_env->getEnvMutex());
  for (Node** link = &_notified; *link; link = &(*link)->next) {
    if ((*link)->plugIn == p) {
      Node* n = *link;
      *link = n->next;
      _env->free(n, sizeof(Node));
      return;
    }
  }
}

void QorPlugInManager::apply(const QorChange& c, const QorExtractableI* e) {
  for (Node* n = _notified; n;) {
    Node* next = n->next;
    QorNotifiedPlugIn* p = n->plugIn;
    QorAlgorithmI* a = p->getAlgorithm();
    if (!a || !e || a->uses(e->getId())) p->apply(c, e);
    n = next;
  }
}

void QorPlugInManager::removeAlgorithm(QorAlgorithmI* a) {
  for (Node* n = _notified; n;) {
    Node* next = n->next;
    n->plugIn->removeAlgorithm(a);
    n = next;
  }
}

// --- algorithm list and change broadcast ---

void QorEnvI::addAlgorithm(QorAlgorithmI* a) {
  QorEnvMutexScope lock(_envMutex);
  a->setNext(_algorithms);
  _algorithms = a;
}

void QorEnvI::emancipateAlgorithm(QorAlgorithmI* a) {
  QorEnvMutexScope lock(_envMutex);
  for (QorAlgorithmI** link = &_algorithms; *link; link = &(*link)->_next) {
    if (*link == a) {
      *link = a->getNext();
      a->setNext(nullptr);
      return;
    }
  }
}

void QorEnvI::removeAlgorithm(QorAlgorithmI* a) {
  QorEnvMutexScope lock(_envMutex);
  emancipateAlgorithm(a);
  if (_plugIns) _plugIns->removeAlgorithm(a);
}

namespace {
// Calls every algorithm from first on; after a refusal the later ones still
// get the change and their refusals join the first one.
template <class Apply, class Uses>
void broadcast(QorAlgorithmI* first, Apply apply, Uses uses) {
  QorAlgorithm::CannotChangeException* refused = nullptr;
  for (QorAlgorithmI* a = first; a; a = a->getNext()) {
    if (!refused && !uses(a)) continue;
    try {
      apply(a);
    } catch (QorAlgorithm::CannotChangeException& e) {
      if (!refused) {
        refused = new QorAlgorithm::CannotChangeException(e);
      } else {
        refused->addAll(e.getList());
        e.end();
      }
    } catch (...) {
      if (refused) {
        refused->end();
        delete refused;
      }
      throw;
    }
  }
  if (refused) {
    QorAlgorithm::CannotChangeException joined(*refused);
    delete refused;
    throw joined;
  }
}
}  // namespace

void QorEnvI::change(const QorExtractableI* e, const QorChange& c) {
  QorBaseEnvMutex* m = _mtSafe ? _envMutex : nullptr;
  QorEnvMutexScope lock(m);
  _plugIns->apply(c, e);
  long id = e->getId();
  broadcast(
      _algorithms, [&](QorAlgorithmI* a) { a->apply(c, e); }, [&](QorAlgorithmI* a) { return a->uses(id); });
}

void QorEnvI::change(const QorChange& c) {
  _plugIns->apply(c, nullptr);
  broadcast(
      _algorithms, [&](QorAlgorithmI* a) { a->apply(c); }, [](QorAlgorithmI*) { return true; });
}

void QorEnvI::removeVerticalEnv(void* object) {
  if (!object) return;
  QorExtractableI* x = static_cast<QorExtractableI*>(object);
  _idManager->freeId(x->getId());
  x->setId(-1);
  delete x;
}

// --- display callback ---

void QorKalDisplayI::Register(QorEnvI* env, QorKalDisplayI* d) {
  QorKalDisplayI* current = env->getDisplayCallback();
  if (current && current != d) throw QorWrongUsage("QorKalDisplayI::Register : callback is already set");
  env->setDisplayCallback(d);
}
void QorKalDisplayI::Unregister(QorEnvI* env, QorKalDisplayI*) { env->setDisplayCallback(nullptr); }
bool QorKalDisplayI::HasInstance(QorEnvI* env) { return env->getDisplayCallback() != nullptr; }
QorKalDisplayI* QorKalDisplayI::GetInstance(QorEnvI* env) { return env->getDisplayCallback(); }

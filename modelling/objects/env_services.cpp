// TEMPORARY stand-ins for environment services not offered yet (see env_services.h).
#include "modelling/objects/env_services.h"

#include <cstring>
#include <unordered_map>

#include "modelling/env/env.h"
#include "modelling/env/hash.h"
#include "modelling/objects/extractable.h"

namespace {

// Record behind an object's extension pointer.
struct PropCell {
  enum Kind { Int, Num, Any, String };
  PropCell* next;
  char* name;
  Kind kind;
  long i;
  double d;
  void* p;
  char* s;
};

struct OwnExtension {
  char* name;
  void* object;
  char* file;
  int line;
  PropCell* props;
  PropCell* removed;
};

OwnExtension* own(const QorExtension* e) { return reinterpret_cast<OwnExtension*>(const_cast<QorExtension*>(e)); }

OwnExtension* getOrMake(QorEnvI* env, QorExtension** slot) {
  if (!*slot) {
    OwnExtension* e = static_cast<OwnExtension*>(env->alloc(sizeof(OwnExtension)));
    e->name = nullptr;
    e->object = nullptr;
    e->file = nullptr;
    e->line = 0;
    e->props = nullptr;
    e->removed = nullptr;
    *slot = reinterpret_cast<QorExtension*>(e);
  }
  return own(*slot);
}

char* copyText(QorEnvI* env, const char* text) {
  if (!text) return nullptr;
  size_t n = std::strlen(text) + 1;
  char* c = static_cast<char*>(env->alloc(n));
  std::memcpy(c, text, n);
  return c;
}

void freeText(QorEnvI* env, char* text) {
  if (text) env->free(text, std::strlen(text) + 1);
}

// The property list hides behind the set pointer: the extension itself.
OwnExtension* setOf(QorNamedPropertySetI* set) { return reinterpret_cast<OwnExtension*>(set); }

PropCell* findProp(QorNamedPropertySetI* set, const char* name) {
  if (!set) return nullptr;
  for (PropCell* c = setOf(set)->props; c; c = c->next)
    if (std::strcmp(c->name, name) == 0) return c;
  return nullptr;
}

PropCell* findTyped(QorNamedPropertySetI* set, const char* name, PropCell::Kind kind) {
  PropCell* c = findProp(set, name);
  if (!c) throw QorException(name, 1);
  if (c->kind != kind) throw QorException(name, 1);
  return c;
}

PropCell* makeProp(QorEnvI* env, QorNamedPropertySetI* set, const char* name, PropCell::Kind kind) {
  PropCell* c = findProp(set, name);
  if (c) {
    if (c->kind != kind) throw QorException(name, 1);
    return c;
  }
  c = static_cast<PropCell*>(env->alloc(sizeof(PropCell)));
  c->name = copyText(env, name);
  c->kind = kind;
  c->i = 0;
  c->d = 0;
  c->p = nullptr;
  c->s = nullptr;
  c->next = setOf(set)->props;
  setOf(set)->props = c;
  return c;
}

void freeList(QorEnvI* env, PropCell* c) {
  while (c) {
    PropCell* n = c->next;
    freeText(env, c->name);
    freeText(env, c->s);
    env->free(c, sizeof(PropCell));
    c = n;
  }
}

void freeProps(QorEnvI* env, OwnExtension* e) {
  freeList(env, e->props);
  freeList(env, e->removed);
  e->props = nullptr;
  e->removed = nullptr;
}

}  // namespace

long QorBeginCloning(QorEnvI* target) { return target->lockCloning(); }

void QorEndCloning(QorEnvI* target, long took) {
  if (took) target->unlockCloning();
}

QorExtractableI* QorCloneIn(QorEnvI* target, const QorExtractableI* x) {
  return target->getClone(const_cast<QorExtractableI*>(x));
}

int QorLookupDecisionExpr(QorEnvI* env, const QorExtractableI* x) {
  QorAny2BoolHashTable* map = env->getDecisionExprMapOrNull();
  if (!map) return -1;
  long value = 0;
  if (map->find(const_cast<QorExtractableI*>(x), value) != 0) return -1;  // 0 means found
  return value ? 1 : 0;
}

void QorRecordDecisionExpr(QorEnvI* env, const QorExtractableI* x, bool value) {
  QorAny2BoolHashTable* map = env->getDecisionExprMap();
  void* key = const_cast<QorExtractableI*>(x);
  map->remove(key);
  map->addWithoutCheck(key, value ? 1 : 0);
}

void QorForgetDecisionExpr(QorEnvI* env, const QorExtractableI* x) {
  if (env->isEnding()) return;
  QorAny2BoolHashTable* map = env->getDecisionExprMapOrNull();
  if (map) map->remove(const_cast<QorExtractableI*>(x));
}

void QorExpandInto(QorEnvI*, QorModelI*, const QorExtractableI*, const char*, const char*) {
  throw QorNotImplemented("QorExtractableI::expandTo: no expander");
}

const char* QorExtensionName(const QorExtension* ext) { return ext ? own(ext)->name : nullptr; }

void QorExtensionSetName(QorEnvI* env, QorExtension** ext, const char* name) {
  OwnExtension* e = getOrMake(env, ext);
  char* copy = copyText(env, name);
  freeText(env, e->name);
  e->name = copy;
}

void* QorExtensionObject(const QorExtension* ext) { return ext ? own(ext)->object : nullptr; }

void QorExtensionSetObject(QorEnvI* env, QorExtension** ext, void* object) { getOrMake(env, ext)->object = object; }

void QorExtensionSetLocation(QorEnvI* env, QorExtension** ext, const char* file, int line) {
  OwnExtension* e = getOrMake(env, ext);
  char* copy = copyText(env, file);
  freeText(env, e->file);
  e->file = copy;
  e->line = line;
}

QorNamedPropertySetI* QorExtensionProperties(const QorExtension* ext) {
  return ext && own(ext)->props ? reinterpret_cast<QorNamedPropertySetI*>(own(ext)) : nullptr;
}

QorNamedPropertySetI* QorExtensionPropertiesOrMake(QorEnvI* env, QorExtension** ext) {
  return reinterpret_cast<QorNamedPropertySetI*>(getOrMake(env, ext));
}

void QorExtensionSetProperties(QorEnvI* env, QorExtension** ext, QorNamedPropertySetI* set) {
  OwnExtension* e = getOrMake(env, ext);
  if (!set) freeProps(env, e);
  // Foreign property sets are not supported by the stand-in.
}

void QorEndExtension(QorEnvI* env, QorExtension* ext) {
  if (!ext) return;
  OwnExtension* e = own(ext);
  freeProps(env, e);
  freeText(env, e->name);
  freeText(env, e->file);
  env->free(e, sizeof(OwnExtension));
}

bool QorPropertySetHas(QorNamedPropertySetI* set, const char* name) { return findProp(set, name) != nullptr; }

QorNamedPropertyI* QorPropertySetGet(QorNamedPropertySetI* set, const char* name) {
  if (!findProp(set, name)) throw QorException(name, 1);
  throw QorNotImplemented("QorExtractableI::getProperty");
}

void QorPropertySetAdd(QorNamedPropertySetI*, QorNamedPropertyI*, bool) {
  throw QorNotImplemented("QorExtractableI::addProperty");
}

void QorPropertySetAddAll(QorNamedPropertySetI*, QorNamedPropertySetI*) {
  throw QorNotImplemented("QorExtractableI::addProperties");
}

void QorPropertySetRemove(QorNamedPropertySetI* set, const char* name) {
  if (!findProp(set, name)) throw QorException(name, 1);
  // The cell stays allocated until the record ends; unlinking needs the env.
  for (PropCell** link = &setOf(set)->props; *link; link = &(*link)->next)
    if (std::strcmp((*link)->name, name) == 0) {
      PropCell* c = *link;
      *link = c->next;
      c->next = setOf(set)->removed;
      setOf(set)->removed = c;
      return;
    }
}

void QorPropertySetRemove(QorNamedPropertySetI*, QorNamedPropertyI*) {
  throw QorNotImplemented("QorExtractableI::removeProperty");
}

long QorPropertySetGetInt(QorNamedPropertySetI* set, const char* name) {
  return findTyped(set, name, PropCell::Int)->i;
}
double QorPropertySetGetNum(QorNamedPropertySetI* set, const char* name) {
  return findTyped(set, name, PropCell::Num)->d;
}
void* QorPropertySetGetAny(QorNamedPropertySetI* set, const char* name) {
  return findTyped(set, name, PropCell::Any)->p;
}
const char* QorPropertySetGetString(QorNamedPropertySetI* set, const char* name) {
  return findTyped(set, name, PropCell::String)->s;
}
void QorPropertySetSetInt(QorEnvI* env, QorNamedPropertySetI* set, const char* name, long v) {
  makeProp(env, set, name, PropCell::Int)->i = v;
}
void QorPropertySetSetNum(QorEnvI* env, QorNamedPropertySetI* set, const char* name, double v) {
  makeProp(env, set, name, PropCell::Num)->d = v;
}
void QorPropertySetSetAny(QorEnvI* env, QorNamedPropertySetI* set, const char* name, void* v) {
  makeProp(env, set, name, PropCell::Any)->p = v;
}
void QorPropertySetSetString(QorEnvI* env, QorNamedPropertySetI* set, const char* name, const char* v) {
  PropCell* c = makeProp(env, set, name, PropCell::String);
  char* copy = copyText(env, v);
  freeText(env, c->s);
  c->s = copy;
}

#include "modelling/env/properties.h"

#include <cstring>
#include <ostream>

#include "modelling/env/env.h"

// --- property kinds ---

void QorNamedPropertyI::display(std::ostream& os) const { os << getName(); }

QorNamedPropertyI* QorNamedPropertyI::makeClone(QorMemoryManager) const {
  throw Exception("Cloning of QorNamedProperty forbidden - makeClone(QorEnv) has not been defined");
}

QorPreNamedPropertyI::QorPreNamedPropertyI(QorGenAlloc* alloc, const char* name)
    : QorNamedPropertyI(alloc), _name(name && alloc ? alloc->intern(name) : name) {}

QorNamedPropertyI* QorPreNamedPropertyI::makeClone(QorMemoryManager mm) const {
  return new (mm.getImpl()) QorPreNamedPropertyI(mm.getImpl(), _name);
}

void QorNamedIntPropertyI::display(std::ostream& os) const { os << getName() << " (" << _value << ")"; }
QorNamedPropertyI* QorNamedIntPropertyI::makeClone(QorMemoryManager mm) const {
  return new (mm.getImpl()) QorNamedIntPropertyI(mm.getImpl(), _name, _value);
}

void QorNamedNumPropertyI::display(std::ostream& os) const { os << getName() << " (" << _value << ")"; }
QorNamedPropertyI* QorNamedNumPropertyI::makeClone(QorMemoryManager mm) const {
  return new (mm.getImpl()) QorNamedNumPropertyI(mm.getImpl(), _name, _value);
}

void QorNamedAnyPropertyI::display(std::ostream& os) const {
  os << getName() << " (" << static_cast<const void*>(_value) << ")";
}
QorNamedPropertyI* QorNamedAnyPropertyI::makeClone(QorMemoryManager mm) const {
  return new (mm.getImpl()) QorNamedAnyPropertyI(mm.getImpl(), _name, _value);
}

namespace {
// A null text is written as the empty text rather than crashing the stream.
const char* shown(const char* s) { return s ? s : ""; }
}  // namespace

QorNamedStringPropertyI::QorNamedStringPropertyI(QorGenAlloc* alloc, const char* name, const char* v)
    : QorPreNamedPropertyI(alloc, name), _value(nullptr) {
  _value = cloneString(v);
}

QorNamedStringPropertyI::~QorNamedStringPropertyI() { freeString(_value); }

char* QorNamedStringPropertyI::cloneString(const char* v) const {
  if (!v) return nullptr;
  QorEnv env{QorMemoryManager(_alloc)};
  return env.getImpl()->strDup(v);
}

void QorNamedStringPropertyI::freeString(char* v) const {
  if (!v) return;
  QorEnv env{QorMemoryManager(_alloc)};
  env.getImpl()->strFree(v);
}

void QorNamedStringPropertyI::setValue(const char* v) {
  char* fresh = cloneString(v);
  freeString(_value);
  _value = fresh;
}

void QorNamedStringPropertyI::display(std::ostream& os) const {
  os << shown(getName()) << "(" << shown(_value) << ")";
}

QorNamedPropertyI* QorNamedStringPropertyI::makeClone(QorMemoryManager mm) const {
  return new (mm.getImpl()) QorNamedStringPropertyI(mm.getImpl(), _name, _value);
}

void QorNamedLocationPropertyI::display(std::ostream& os) const {
  os << shown(getName()) << " (" << shown(_value.file) << ":" << _value.line << ")";
}

QorNamedPropertyI* QorNamedLocationPropertyI::makeClone(QorMemoryManager mm) const {
  return new (mm.getImpl()) QorNamedLocationPropertyI(mm.getImpl(), _name, _value.line, _value.file);
}

std::ostream& operator<<(std::ostream& os, const QorNamedProperty& p) {
  p.getImpl()->display(os);
  return os;
}

// --- exceptions ---

void QorNamedPropertySet::NotPresent::print(std::ostream& os) const {
  os << "Named property <";
  if (_property)
    os << static_cast<const void*>(_property);
  else
    os << getMessage();
  os << "> not present";
}

void QorNamedPropertySet::AlreadyPresent::print(std::ostream& os) const {
  os << "Named property <" << getMessage() << "> already present";
}

void QorNamedPropertySet::BadType::print(std::ostream& os) const {
  os << "Named property <" << getMessage() << "> has wrong type";
}

// --- property set ---

QorNamedPropertySetI::PropertyList* QorNamedPropertySetI::getElem(const char* name) const {
  if (!name) return nullptr;
  for (PropertyList* c = _newest; c; c = c->older) {
    const char* n = c->property->getName();
    if (n && (n == name || std::strcmp(n, name) == 0)) return c;
  }
  return nullptr;
}

QorNamedPropertySetI::PropertyList* QorNamedPropertySetI::getElem(const QorNamedPropertyI* p) const {
  for (PropertyList* c = _newest; c; c = c->older)
    if (c->property == p) return c;
  return nullptr;
}

QorNamedPropertyI* QorNamedPropertySetI::getProperty(const char* name) const {
  PropertyList* c = getElem(name);
  if (!c) throw QorNamedPropertySet::NotPresent(name);
  return c->property;
}

QorNamedPropertyI* QorNamedPropertySetI::getPropertyOrNull(const char* name) const {
  PropertyList* c = getElem(name);
  return c ? c->property : nullptr;
}

void QorNamedPropertySetI::fastAdd(QorNamedPropertyI* p) {
  PropertyList* c = static_cast<PropertyList*>(_alloc->alloc(sizeof(PropertyList)));
  p->incrUseCount();
  c->property = p;
  c->older = _newest;
  c->newer = nullptr;
  if (_newest) _newest->newer = c;
  _newest = c;
}

void QorNamedPropertySetI::addProperty(QorNamedPropertyI* p) {
  if (p->getAllocator() != _alloc) throw QorEnvironmentMismatch();
  if (getElem(p->getName())) throw QorNamedPropertySet::AlreadyPresent(p->getName());
  fastAdd(p);
}

void QorNamedPropertySetI::addClonedProperty(QorNamedPropertyI* p) {
  if (getElem(p->getName())) throw QorNamedPropertySet::AlreadyPresent(p->getName());
  QorNamedPropertyI* clone = p->makeClone(QorMemoryManager(_alloc));
  try {
    fastAdd(clone);
  } catch (...) {
    delete clone;
    throw;
  }
}

void QorNamedPropertySetI::removeCell(PropertyList* c) {
  if (c->newer) c->newer->older = c->older;
  if (c->older) c->older->newer = c->newer;
  if (_newest == c) _newest = c->older;
  QorNamedPropertyI* p = c->property;
  _alloc->free(c, sizeof(PropertyList));
  if (p->decrUseCount() == 0) delete p;
}

void QorNamedPropertySetI::removeProperty(const char* name) {
  PropertyList* c = getElem(name);
  if (!c) throw QorNamedPropertySet::NotPresent(name);
  removeCell(c);
}

void QorNamedPropertySetI::removeProperty(QorNamedPropertyI* p) {
  PropertyList* c = getElem(p);
  if (!c) throw QorNamedPropertySet::NotPresent(p);
  removeCell(c);
}

void QorNamedPropertySetI::removeAllProperties() {
  while (_newest) removeCell(_newest);
}

long QorNamedPropertySetI::getSize() const {
  long n = 0;
  for (PropertyList* c = _newest; c; c = c->older) ++n;
  return n;
}

QorNamedPropertySetI* QorNamedPropertySetI::makeClone(QorMemoryManager mm) const {
  QorNamedPropertySetI* set = new (mm.getImpl()) QorNamedPropertySetI(mm.getImpl());
  try {
    PropertyList* oldest = _newest;
    while (oldest && oldest->older) oldest = oldest->older;
    for (PropertyList* c = oldest; c; c = c->newer) {
      QorNamedPropertyI* clone = c->property->makeClone(mm);
      set->fastAdd(clone);
    }
  } catch (...) {
    delete set;
    throw;
  }
  return set;
}

// --- extension ---

void QorExtension::QorObjectExtension::createProperties(QorGenAlloc* alloc) {
  properties = new (alloc) QorNamedPropertySetI(alloc);
}

void QorExtension::QorObjectExtension::end() {
  if (properties) delete properties;
  properties = nullptr;
  object = nullptr;
}

QorExtension::QorExtension(QorGenAlloc* alloc, const char* name, void* object)
    : _name(nullptr), _objectExtension(nullptr) {
  if (name) setName(alloc, name);
  if (object) setObject(alloc, object);
}

QorExtension::QorExtension(QorEnvI* env, const char* name, void* object)
    : QorExtension(env->getGeneralAllocator(), name, object) {}

QorExtension* QorExtension::GetOrMake(QorGenAlloc* alloc, QorExtension*& ext) {
  if (!ext) ext = new (alloc->alloc(sizeof(QorExtension))) QorExtension(alloc);
  return ext;
}

void QorExtension::End(QorGenAlloc* alloc, QorExtension* ext) {
  if (!ext) return;
  ext->end(alloc);
  alloc->free(ext, sizeof(QorExtension));
}

void QorExtension::setName(QorGenAlloc* alloc, const char* name) {
  char* copy = nullptr;
  if (name) {
    size_t n = std::strlen(name) + 1;
    copy = static_cast<char*>(alloc->alloc(n));
    std::memcpy(copy, name, n);
  }
  if (_name) alloc->free(_name, std::strlen(_name) + 1);
  _name = copy;
}

QorExtension::QorObjectExtension* QorExtension::getOrMakeObjectExtension(QorGenAlloc* alloc) {
  if (!_objectExtension) {
    _objectExtension = static_cast<QorObjectExtension*>(alloc->alloc(sizeof(QorObjectExtension)));
    _objectExtension->object = nullptr;
    _objectExtension->properties = nullptr;
  }
  return _objectExtension;
}

QorNamedPropertySetI* QorExtension::getOrMakeProperties(QorGenAlloc* alloc) {
  QorObjectExtension* o = getOrMakeObjectExtension(alloc);
  if (!o->properties) o->createProperties(alloc);
  return o->properties;
}

void QorExtension::setObject(QorGenAlloc* alloc, void* object) { getOrMakeObjectExtension(alloc)->object = object; }

void QorExtension::setProperties(QorNamedPropertySetI* set) {
  if (!set && !_objectExtension) return;
  if (set && !_objectExtension) getOrMakeObjectExtension(set->getAllocator());
  if (_objectExtension->properties && _objectExtension->properties != set) delete _objectExtension->properties;
  _objectExtension->properties = set;
}

void QorExtension::setLocation(QorGenAlloc* alloc, const char* file, int line) {
  QorNamedPropertySetI* set = getOrMakeProperties(alloc);
  if (set->hasProperty("QorLocationI")) {
    QorNamedLocationProperty loc;
    QorGetPropertyI("QorLocationI", set, loc);
    loc.getImpl()->setValue(line, file);
    return;
  }
  QorNamedLocationProperty loc(QorMemoryManager(set->getAllocator()), "QorLocationI", line, file);
  try {
    set->addProperty(loc.getImpl());
  } catch (...) {
    delete loc.getImpl();
    throw;
  }
}

void QorExtension::end(QorGenAlloc* alloc) {
  if (_objectExtension) {
    _objectExtension->end();
    alloc->free(_objectExtension, sizeof(QorObjectExtension));
    _objectExtension = nullptr;
  }
  if (_name) alloc->free(_name, std::strlen(_name) + 1);
  _name = nullptr;
}

// --- owner family ---

void QorExtensionOwnerOps::setName(QorGenAlloc* a, QorExtension*& ext, const char* name) {
  if (!name && !ext) return;
  QorExtension::GetOrMake(a, ext)->setName(a, name);
}

void* QorExtensionOwnerOps::getObject(const QorExtension* ext) {
  return ext && ext->_objectExtension ? ext->_objectExtension->object : nullptr;
}

void QorExtensionOwnerOps::setObject(QorGenAlloc* a, QorExtension*& ext, void* obj) {
  if (!obj && !ext) return;
  QorExtension::GetOrMake(a, ext)->setObject(a, obj);
}

void QorExtensionOwnerOps::setLocation(QorGenAlloc* a, QorExtension*& ext, const char* file, int line) {
  QorExtension::GetOrMake(a, ext)->setLocation(a, file, line);
}

void QorExtensionOwnerOps::setProperties(QorGenAlloc* a, QorExtension*& ext, QorNamedPropertySetI* set) {
  if (!set && !ext) return;
  QorExtension::GetOrMake(a, ext)->setProperties(set);
}

bool QorExtensionOwnerOps::hasProperty(const QorExtension* ext, const char* name) {
  QorNamedPropertySetI* set = getProperties(ext);
  return set && name && set->hasProperty(name);
}

QorNamedPropertyI* QorExtensionOwnerOps::getProperty(const QorExtension* ext, const char* name) {
  QorNamedPropertySetI* set = getProperties(ext);
  if (!set) throw QorNamedPropertySet::NotPresent(name);
  return set->getProperty(name);
}

void QorExtensionOwnerOps::addProperty(QorGenAlloc* a, QorExtension*& ext, QorNamedPropertyI* p) {
  QorExtension::GetOrMake(a, ext)->getOrMakeProperties(a)->addProperty(p);
}

void QorExtensionOwnerOps::addClonedProperty(QorGenAlloc* a, QorExtension*& ext, QorNamedPropertyI* p) {
  QorExtension::GetOrMake(a, ext)->getOrMakeProperties(a)->addClonedProperty(p);
}

void QorExtensionOwnerOps::addProperties(QorGenAlloc* a, QorExtension*& ext, QorNamedPropertySetI* set) {
  if (!set) return;
  QorNamedPropertySetI* mine = QorExtension::GetOrMake(a, ext)->getOrMakeProperties(a);
  for (QorNamedPropertySetI::PropertyList* c = set->getNewest(); c; c = c->older) mine->addClonedProperty(c->property);
}

void QorExtensionOwnerOps::removeProperty(QorExtension* ext, const char* name) {
  QorNamedPropertySetI* set = getProperties(ext);
  if (!set) throw QorNamedPropertySet::NotPresent(name);
  set->removeProperty(name);
}

void QorExtensionOwnerOps::removeProperty(QorExtension* ext, QorNamedPropertyI* p) {
  QorNamedPropertySetI* set = getProperties(ext);
  if (!set) throw QorNamedPropertySet::NotPresent(p);
  set->removeProperty(p);
}

namespace {
struct ExtensionView {
  const QorExtension* ext;
  QorNamedPropertyI* getProperty(const char* name) const { return QorExtensionOwnerOps::getProperty(ext, name); }
};

template <class Handle>
Handle typedGet(const QorExtension* ext, const char* name) {
  ExtensionView view{ext};
  Handle h;
  QorGetPropertyI(name, &view, h);
  return h;
}

template <class Handle, class Value>
void typedSet(QorGenAlloc* a, QorExtension*& ext, const char* name, Value v) {
  if (QorExtensionOwnerOps::hasProperty(ext, name)) {
    typedGet<Handle>(ext, name).getImpl()->setValue(v);
    return;
  }
  Handle h(QorMemoryManager(a), name, v);
  try {
    QorExtensionOwnerOps::addProperty(a, ext, h.getImpl());
  } catch (...) {
    delete h.getImpl();
    throw;
  }
}
}  // namespace

long QorExtensionOwnerOps::getIntProperty(const QorExtension* ext, const char* name) {
  return typedGet<QorNamedIntProperty>(ext, name).getImpl()->getValue();
}
double QorExtensionOwnerOps::getNumProperty(const QorExtension* ext, const char* name) {
  return typedGet<QorNamedNumProperty>(ext, name).getImpl()->getValue();
}
void* QorExtensionOwnerOps::getAnyProperty(const QorExtension* ext, const char* name) {
  return typedGet<QorNamedAnyProperty>(ext, name).getImpl()->getValue();
}
const char* QorExtensionOwnerOps::getStringProperty(const QorExtension* ext, const char* name) {
  return typedGet<QorNamedStringProperty>(ext, name).getImpl()->getValue();
}
void QorExtensionOwnerOps::setIntProperty(QorGenAlloc* a, QorExtension*& ext, const char* name, long v) {
  typedSet<QorNamedIntProperty>(a, ext, name, v);
}
void QorExtensionOwnerOps::setNumProperty(QorGenAlloc* a, QorExtension*& ext, const char* name, double v) {
  typedSet<QorNamedNumProperty>(a, ext, name, v);
}
void QorExtensionOwnerOps::setAnyProperty(QorGenAlloc* a, QorExtension*& ext, const char* name, void* v) {
  typedSet<QorNamedAnyProperty>(a, ext, name, v);
}
void QorExtensionOwnerOps::setStringProperty(QorGenAlloc* a, QorExtension*& ext, const char* name, const char* v) {
  typedSet<QorNamedStringProperty>(a, ext, name, v);
}

// --- extensible bases ---

QOR_EXTENSION_OWNER_IMPL(QorExtensibleRttiMemoryManagerObjectI, _alloc)
QOR_EXTENSION_OWNER_IMPL(QorExtensibleRttiEnvObjectI, _env->getGeneralAllocator())

QorExtensibleRttiMemoryManagerObjectI::~QorExtensibleRttiMemoryManagerObjectI() {
  QorExtension::End(_alloc, _extension);
  _extension = nullptr;
}

QorExtensibleRttiEnvObjectI::~QorExtensibleRttiEnvObjectI() {
  if (_env) QorExtension::End(_env->getGeneralAllocator(), _extension);
  _extension = nullptr;
}

// --- the environment as owner, and its handle ---

QOR_EXTENSION_OWNER_IMPL(QorEnvI, _generalAlloc)

QorNamedPropertyI* QorEnvI::getPropertyOrNull(const char* name) const {
  QorNamedPropertySetI* set = getProperties();
  return set ? set->getPropertyOrNull(name) : nullptr;
}

namespace {
const char* checkName(const char* name) {
  if (!name) throw QorEmptyHandleException("QorEnv: Using empty string");
  return name;
}
QorNamedPropertyI* checkProperty(const QorNamedProperty& p) {
  if (!p.getImpl()) throw QorEmptyHandleException("QorNamedProperty: Using empty handle");
  return p.getImpl();
}
QorNamedPropertySetI* checkSet(const QorNamedPropertySet& s) {
  if (!s.getImpl()) throw QorEmptyHandleException("QorNamedPropertySet: Using empty handle");
  return s.getImpl();
}
}  // namespace

const char* QorEnv::getName() const { return check()->getName(); }
void QorEnv::setName(const char* name) const { check()->setName(name); }
void* QorEnv::getObject() const { return check()->getObject(); }
void QorEnv::setObject(void* obj) const { check()->setObject(obj); }
QorNamedPropertySet QorEnv::getProperties() const { return QorNamedPropertySet(check()->getProperties()); }
void QorEnv::setLocation(const char* file, int line) const { check()->setLocation(file, line); }
bool QorEnv::hasProperty(const char* name) const {
  QorEnvI* e = check();
  return e->hasProperty(checkName(name));
}
QorNamedProperty QorEnv::getProperty(const char* name) const {
  QorEnvI* e = check();
  return QorNamedProperty(e->getProperty(checkName(name)));
}
QorNamedProperty QorEnv::getPropertyI(const char* name) const { return getProperty(name); }
void QorEnv::addProperty(QorNamedProperty p) const {
  QorEnvI* e = check();
  e->addProperty(checkProperty(p));
}
void QorEnv::addClonedProperty(QorNamedProperty p) const {
  QorEnvI* e = check();
  e->addClonedProperty(checkProperty(p));
}
void QorEnv::addProperties(QorNamedPropertySet s) const {
  QorEnvI* e = check();
  e->addProperties(checkSet(s));
}
void QorEnv::setProperties(QorNamedPropertySet s) const {
  QorEnvI* e = check();
  e->setProperties(checkSet(s));
}
void QorEnv::removeProperty(const char* name) const {
  QorEnvI* e = check();
  e->removeProperty(checkName(name));
}
void QorEnv::removeAllProperties() const { check()->removeAllProperties(); }
long QorEnv::getIntProperty(const char* name) const {
  QorEnvI* e = check();
  return e->getIntProperty(checkName(name));
}
double QorEnv::getNumProperty(const char* name) const {
  QorEnvI* e = check();
  return e->getNumProperty(checkName(name));
}
void* QorEnv::getAnyProperty(const char* name) const {
  QorEnvI* e = check();
  return e->getAnyProperty(checkName(name));
}
const char* QorEnv::getStringProperty(const char* name) const {
  QorEnvI* e = check();
  return e->getStringProperty(checkName(name));
}
void QorEnv::setIntProperty(const char* name, long v) const {
  QorEnvI* e = check();
  e->setIntProperty(checkName(name), v);
}
void QorEnv::setNumProperty(const char* name, double v) const {
  QorEnvI* e = check();
  e->setNumProperty(checkName(name), v);
}
void QorEnv::setAnyProperty(const char* name, void* v) const {
  QorEnvI* e = check();
  e->setAnyProperty(checkName(name), v);
}
void QorEnv::setStringProperty(const char* name, const char* v) const {
  QorEnvI* e = check();
  e->setStringProperty(checkName(name), v);
}

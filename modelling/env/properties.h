// Named typed properties, property sets and the on-demand extension record
// (name, user object, location, properties) of extensible objects.
#pragma once

#include <iosfwd>

#include "modelling/env/exceptions.h"
#include "modelling/env/memory.h"
#include "modelling/env/rtti.h"

class QorEnvI;

class QorNamedPropertyI : public QorRttiMemoryManagerObjectI {
  QOR_RTTI_DECL(QorNamedPropertyI, QorRttiMemoryManagerObjectI)
 public:
  class Exception : public QorException {
   public:
    explicit Exception(const char* message) : QorException(message, 0) {}
  };
  explicit QorNamedPropertyI(QorGenAlloc* alloc) : QorRttiMemoryManagerObjectI(alloc), _useCount(0) {}
  virtual void display(std::ostream& os) const;
  virtual const char* getName() const = 0;
  virtual QorNamedPropertyI* makeClone(QorMemoryManager mm) const;
  long getUseCount() const { return _useCount; }
  void incrUseCount() { ++_useCount; }
  long decrUseCount() { return --_useCount; }

 private:
  long _useCount;
};

class QorPreNamedPropertyI : public QorNamedPropertyI {
  QOR_RTTI_DECL(QorPreNamedPropertyI, QorNamedPropertyI)
 public:
  QorPreNamedPropertyI(QorGenAlloc* alloc, const char* name);
  const char* getName() const override { return _name; }
  QorNamedPropertyI* makeClone(QorMemoryManager mm) const override;

 protected:
  const char* _name;
};

class QorNamedIntPropertyI : public QorPreNamedPropertyI {
  QOR_RTTI_DECL(QorNamedIntPropertyI, QorPreNamedPropertyI)
 public:
  typedef long ValueType;
  QorNamedIntPropertyI(QorGenAlloc* alloc, const char* name, long v) : QorPreNamedPropertyI(alloc, name), _value(v) {}
  long getValue() const { return _value; }
  void setValue(long v) { _value = v; }
  void display(std::ostream& os) const override;
  QorNamedPropertyI* makeClone(QorMemoryManager mm) const override;

 private:
  long _value;
};

class QorNamedNumPropertyI : public QorPreNamedPropertyI {
  QOR_RTTI_DECL(QorNamedNumPropertyI, QorPreNamedPropertyI)
 public:
  QorNamedNumPropertyI(QorGenAlloc* alloc, const char* name, double v) : QorPreNamedPropertyI(alloc, name), _value(v) {}
  double getValue() const { return _value; }
  void setValue(double v) { _value = v; }
  void display(std::ostream& os) const override;
  QorNamedPropertyI* makeClone(QorMemoryManager mm) const override;

 private:
  double _value;
};

class QorNamedAnyPropertyI : public QorPreNamedPropertyI {
  QOR_RTTI_DECL(QorNamedAnyPropertyI, QorPreNamedPropertyI)
 public:
  QorNamedAnyPropertyI(QorGenAlloc* alloc, const char* name, void* v) : QorPreNamedPropertyI(alloc, name), _value(v) {}
  void* getValue() const { return _value; }
  void setValue(void* v) { _value = v; }
  void display(std::ostream& os) const override;
  QorNamedPropertyI* makeClone(QorMemoryManager mm) const override;

 private:
  void* _value;
};

class QorNamedStringPropertyI : public QorPreNamedPropertyI {
  QOR_RTTI_DECL(QorNamedStringPropertyI, QorPreNamedPropertyI)
 public:
  QorNamedStringPropertyI(QorGenAlloc* alloc, const char* name, const char* v);
  ~QorNamedStringPropertyI() override;
  const char* getValue() const { return _value; }
  void setValue(const char* v);
  void display(std::ostream& os) const override;
  QorNamedPropertyI* makeClone(QorMemoryManager mm) const override;

 private:
  char* cloneString(const char* v) const;
  void freeString(char* v) const;
  char* _value;
};

struct QorLocationI {
  long line;
  const char* file;
};

class QorNamedLocationPropertyI : public QorPreNamedPropertyI {
  QOR_RTTI_DECL(QorNamedLocationPropertyI, QorPreNamedPropertyI)
 public:
  QorNamedLocationPropertyI(QorGenAlloc* alloc, const char* name, long line, const char* file)
      : QorPreNamedPropertyI(alloc, name), _value{line, file} {}
  const QorLocationI& getValue() const { return _value; }
  void setValue(long line, const char* file) {
    _value.line = line;
    _value.file = file;
  }
  void display(std::ostream& os) const override;
  QorNamedPropertyI* makeClone(QorMemoryManager mm) const override;

 private:
  QorLocationI _value;
};

class QorNamedPropertySetI : public QorMemoryManagerObjectI {
 public:
  struct PropertyList {
    QorNamedPropertyI* property;
    PropertyList* older;
    PropertyList* newer;
  };
  explicit QorNamedPropertySetI(QorGenAlloc* alloc) : QorMemoryManagerObjectI(alloc), _newest(nullptr) {}
  ~QorNamedPropertySetI() override { removeAllProperties(); }

  PropertyList* getElem(const char* name) const;
  PropertyList* getElem(const QorNamedPropertyI* p) const;
  QorNamedPropertyI* getProperty(const char* name) const;
  QorNamedPropertyI* getPropertyOrNull(const char* name) const;
  bool hasProperty(const char* name) const { return getElem(name) != nullptr; }
  void fastAdd(QorNamedPropertyI* p);
  void addProperty(QorNamedPropertyI* p);
  void addClonedProperty(QorNamedPropertyI* p);
  void removeProperty(const char* name);
  void removeProperty(QorNamedPropertyI* p);
  void removeAllProperties();
  QorNamedPropertySetI* makeClone(QorMemoryManager mm) const;
  PropertyList* getNewest() const { return _newest; }
  long getSize() const;

 private:
  void removeCell(PropertyList* c);
  PropertyList* _newest;
};

// Handles.
class QorNamedProperty {
 public:
  typedef QorNamedPropertyI ImplClass;
  QorNamedProperty(QorNamedPropertyI* impl = nullptr) : _impl(impl) {}
  QorNamedPropertyI* getImpl() const { return _impl; }
  const char* getName() const { return _impl->getName(); }
  QorNamedProperty makeClone(QorMemoryManager mm) const { return QorNamedProperty(_impl->makeClone(mm)); }

 protected:
  QorNamedPropertyI* _impl;
};

std::ostream& operator<<(std::ostream& os, const QorNamedProperty& p);

#define QOR_TYPED_PROPERTY_HANDLE(Handle, Impl, Value)                                     \
  class Handle : public QorNamedProperty {                                                 \
   public:                                                                                 \
    typedef Impl ImplClass;                                                                \
    Handle(Impl* impl = nullptr) : QorNamedProperty(impl) {}                               \
    Handle(QorMemoryManager mm, const char* name, Value v)                                 \
        : QorNamedProperty(new (mm.getImpl()) Impl(mm.getImpl(), name, v)) {}              \
    Impl* getImpl() const { return static_cast<Impl*>(_impl); }                            \
    void setImpl(QorNamedPropertyI* p) { _impl = p; }                                      \
    Handle makeClone(QorMemoryManager mm) const { return Handle(static_cast<Impl*>(_impl->makeClone(mm))); } \
  };

QOR_TYPED_PROPERTY_HANDLE(QorNamedIntProperty, QorNamedIntPropertyI, long)
QOR_TYPED_PROPERTY_HANDLE(QorNamedNumProperty, QorNamedNumPropertyI, double)
QOR_TYPED_PROPERTY_HANDLE(QorNamedAnyProperty, QorNamedAnyPropertyI, void*)
QOR_TYPED_PROPERTY_HANDLE(QorNamedStringProperty, QorNamedStringPropertyI, const char*)

class QorNamedLocationProperty : public QorNamedProperty {
 public:
  typedef QorNamedLocationPropertyI ImplClass;
  QorNamedLocationProperty(QorNamedLocationPropertyI* impl = nullptr) : QorNamedProperty(impl) {}
  QorNamedLocationProperty(QorMemoryManager mm, const char* name, long line, const char* file)
      : QorNamedProperty(new (mm.getImpl()) QorNamedLocationPropertyI(mm.getImpl(), name, line, file)) {}
  QorNamedLocationPropertyI* getImpl() const { return static_cast<QorNamedLocationPropertyI*>(_impl); }
  void setImpl(QorNamedPropertyI* p) { _impl = p; }
};

class QorNamedPropertySet {
 public:
  class NotPresent : public QorException {
   public:
    explicit NotPresent(const char* name) : QorException(name, 0), _property(nullptr) {}
    explicit NotPresent(const QorNamedPropertyI* p) : QorException(p->getName(), 0), _property(p) {}
    void print(std::ostream& os) const override;
    const QorNamedPropertyI* getProperty() const { return _property; }

   private:
    const QorNamedPropertyI* _property;
  };
  class AlreadyPresent : public QorException {
   public:
    explicit AlreadyPresent(const char* name) : QorException(name, 0) {}
    void print(std::ostream& os) const override;
  };
  class BadType : public QorException {
   public:
    explicit BadType(const char* name) : QorException(name, 0) {}
    void print(std::ostream& os) const override;
  };

  QorNamedPropertySet(QorNamedPropertySetI* impl = nullptr) : _impl(impl) {}
  explicit QorNamedPropertySet(QorMemoryManager mm) : _impl(new (mm.getImpl()) QorNamedPropertySetI(mm.getImpl())) {}
  QorNamedPropertySetI* getImpl() const { return _impl; }
  void end() {
    if (_impl) delete _impl;
    _impl = nullptr;
  }

 private:
  QorNamedPropertySetI* _impl;
};

// Typed getter: the owner's property of that name, of the handle's kind.
template <class Handle, class Owner>
void QorGetPropertyI(const char* name, const Owner* owner, Handle& result) {
  QorNamedPropertyI* p = owner->getProperty(name);
  if (!p) throw QorNamedPropertySet::NotPresent(name);
  if (!p->isType(Handle::ImplClass::GetTypeInfo())) throw QorNamedPropertySet::BadType(name);
  result.setImpl(p);
}

// Extension record: name copy and, on demand, the user object and properties.
class QorExtension {
 public:
  struct QorObjectExtension {
    void* object;
    QorNamedPropertySetI* properties;
    void createProperties(QorGenAlloc* alloc);
    void end();
  };
  char* _name;
  QorObjectExtension* _objectExtension;

  explicit QorExtension(QorGenAlloc* alloc, const char* name = nullptr, void* object = nullptr);
  QorExtension(QorEnvI* env, const char* name, void* object);
  static QorExtension* GetOrMake(QorGenAlloc* alloc, QorExtension*& ext);
  static void End(QorGenAlloc* alloc, QorExtension* ext);  // ends and frees it
  void setName(QorGenAlloc* alloc, const char* name);
  void setObject(QorGenAlloc* alloc, void* object);
  void setProperties(QorNamedPropertySetI* set);
  void setLocation(QorGenAlloc* alloc, const char* file, int line);
  void end(QorGenAlloc* alloc);
  QorObjectExtension* getOrMakeObjectExtension(QorGenAlloc* alloc);
  QorNamedPropertySetI* getOrMakeProperties(QorGenAlloc* alloc);
  QorNamedPropertySetI* getProperties() const { return _objectExtension ? _objectExtension->properties : nullptr; }
};

// The owner family, shared by every extensible owner (environment,
// algorithm, random generator, extensible bases, model objects).
struct QorExtensionOwnerOps {
  static const char* getName(const QorExtension* ext) { return ext ? ext->_name : nullptr; }
  static void setName(QorGenAlloc* a, QorExtension*& ext, const char* name);
  static void* getObject(const QorExtension* ext);
  static void setObject(QorGenAlloc* a, QorExtension*& ext, void* obj);
  static void setLocation(QorGenAlloc* a, QorExtension*& ext, const char* file, int line);
  static QorNamedPropertySetI* getProperties(const QorExtension* ext) { return ext ? ext->getProperties() : nullptr; }
  static void setProperties(QorGenAlloc* a, QorExtension*& ext, QorNamedPropertySetI* set);
  static bool hasProperty(const QorExtension* ext, const char* name);
  static QorNamedPropertyI* getProperty(const QorExtension* ext, const char* name);
  static void addProperty(QorGenAlloc* a, QorExtension*& ext, QorNamedPropertyI* p);
  static void addClonedProperty(QorGenAlloc* a, QorExtension*& ext, QorNamedPropertyI* p);
  static void addProperties(QorGenAlloc* a, QorExtension*& ext, QorNamedPropertySetI* set);
  static void removeProperty(QorExtension* ext, const char* name);
  static void removeProperty(QorExtension* ext, QorNamedPropertyI* p);
  static long getIntProperty(const QorExtension* ext, const char* name);
  static double getNumProperty(const QorExtension* ext, const char* name);
  static void* getAnyProperty(const QorExtension* ext, const char* name);
  static const char* getStringProperty(const QorExtension* ext, const char* name);
  static void setIntProperty(QorGenAlloc* a, QorExtension*& ext, const char* name, long v);
  static void setNumProperty(QorGenAlloc* a, QorExtension*& ext, const char* name, double v);
  static void setAnyProperty(QorGenAlloc* a, QorExtension*& ext, const char* name, void* v);
  static void setStringProperty(QorGenAlloc* a, QorExtension*& ext, const char* name, const char* v);
};

// Defines the owner family of class X whose extension field is _extension and
// whose allocator is the expression ALLOC (evaluated inside a member).
#define QOR_EXTENSION_OWNER_IMPL(X, ALLOC)                                                                \
  void X::setName(const char* n) { QorExtensionOwnerOps::setName(ALLOC, _extension, n); }                \
  const char* X::getName() const { return QorExtensionOwnerOps::getName(_extension); }                   \
  void X::setObject(void* o) { QorExtensionOwnerOps::setObject(ALLOC, _extension, o); }                  \
  void* X::getObject() const { return QorExtensionOwnerOps::getObject(_extension); }                     \
  void X::setLocation(const char* f, int l) { QorExtensionOwnerOps::setLocation(ALLOC, _extension, f, l); } \
  bool X::hasProperty(const char* n) const { return QorExtensionOwnerOps::hasProperty(_extension, n); }  \
  QorNamedPropertyI* X::getProperty(const char* n) const {                                              \
    return QorExtensionOwnerOps::getProperty(_extension, n);                                             \
  }                                                                                                      \
  QorNamedPropertySetI* X::getProperties() const { return QorExtensionOwnerOps::getProperties(_extension); } \
  void X::setProperties(QorNamedPropertySetI* s) { QorExtensionOwnerOps::setProperties(ALLOC, _extension, s); } \
  void X::addProperty(QorNamedPropertyI* p) { QorExtensionOwnerOps::addProperty(ALLOC, _extension, p); } \
  void X::addClonedProperty(QorNamedPropertyI* p) {                                                     \
    QorExtensionOwnerOps::addClonedProperty(ALLOC, _extension, p);                                       \
  }                                                                                                      \
  void X::addProperties(QorNamedPropertySetI* s) { QorExtensionOwnerOps::addProperties(ALLOC, _extension, s); } \
  void X::removeProperty(const char* n) { QorExtensionOwnerOps::removeProperty(_extension, n); }         \
  void X::removeProperty(QorNamedPropertyI* p) { QorExtensionOwnerOps::removeProperty(_extension, p); }  \
  long X::getIntProperty(const char* n) const { return QorExtensionOwnerOps::getIntProperty(_extension, n); } \
  double X::getNumProperty(const char* n) const { return QorExtensionOwnerOps::getNumProperty(_extension, n); } \
  void* X::getAnyProperty(const char* n) const { return QorExtensionOwnerOps::getAnyProperty(_extension, n); } \
  const char* X::getStringProperty(const char* n) const {                                                \
    return QorExtensionOwnerOps::getStringProperty(_extension, n);                                       \
  }                                                                                                      \
  void X::setIntProperty(const char* n, long v) { QorExtensionOwnerOps::setIntProperty(ALLOC, _extension, n, v); } \
  void X::setNumProperty(const char* n, double v) { QorExtensionOwnerOps::setNumProperty(ALLOC, _extension, n, v); } \
  void X::setAnyProperty(const char* n, void* v) { QorExtensionOwnerOps::setAnyProperty(ALLOC, _extension, n, v); } \
  void X::setStringProperty(const char* n, const char* v) {                                              \
    QorExtensionOwnerOps::setStringProperty(ALLOC, _extension, n, v);                                    \
  }

// Declares the owner family inside a class body.
#define QOR_EXTENSION_OWNER_DECL                                           \
 public:                                                                   \
  QorExtension* getExtension() const { return _extension; }                \
  void setName(const char* name);                                          \
  const char* getName() const;                                             \
  void setObject(void* obj);                                               \
  void* getObject() const;                                                 \
  void setLocation(const char* file, int line);                            \
  bool hasProperty(const char* name) const;                                \
  QorNamedPropertyI* getProperty(const char* name) const;                  \
  QorNamedPropertySetI* getProperties() const;                             \
  void setProperties(QorNamedPropertySetI* set);                           \
  void addProperty(QorNamedPropertyI* p);                                  \
  void addClonedProperty(QorNamedPropertyI* p);                            \
  void addProperties(QorNamedPropertySetI* set);                           \
  void removeProperty(const char* name);                                   \
  void removeProperty(QorNamedPropertyI* p);                               \
  void removeAllProperties() { setProperties(nullptr); }                   \
  long getIntProperty(const char* name) const;                             \
  double getNumProperty(const char* name) const;                           \
  void* getAnyProperty(const char* name) const;                            \
  const char* getStringProperty(const char* name) const;                   \
  void setIntProperty(const char* name, long v);                           \
  void setNumProperty(const char* name, double v);                         \
  void setAnyProperty(const char* name, void* v);                          \
  void setStringProperty(const char* name, const char* v);

class QorExtensibleRttiMemoryManagerObjectI : public QorRttiMemoryManagerObjectI {
  QOR_RTTI_DECL(QorExtensibleRttiMemoryManagerObjectI, QorRttiMemoryManagerObjectI)
  QOR_EXTENSION_OWNER_DECL
 public:
  explicit QorExtensibleRttiMemoryManagerObjectI(QorGenAlloc* alloc)
      : QorRttiMemoryManagerObjectI(alloc), _extension(nullptr) {}
  ~QorExtensibleRttiMemoryManagerObjectI() override;

 protected:
  QorExtension* _extension;
};

class QorExtensibleRttiEnvObjectI : public QorRttiEnvObjectI {
  QOR_RTTI_DECL(QorExtensibleRttiEnvObjectI, QorRttiEnvObjectI)
  QOR_EXTENSION_OWNER_DECL
 public:
  explicit QorExtensibleRttiEnvObjectI(QorEnvI* env) : QorRttiEnvObjectI(env), _extension(nullptr) {}
  ~QorExtensibleRttiEnvObjectI() override;

 protected:
  QorExtension* _extension;
};

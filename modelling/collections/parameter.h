// Parameters: shared, named data that model objects use without owning it.
// A parameter links to its users so that a change of its data reaches each of
// them and its end tells each of them to let go; algorithms record what they
// made of a parameter under a parameter manager.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "modelling/env/exceptions.h"
#include "modelling/env/properties.h"

class QorEnvI;
class QorExtractableI;
class QorParameterI;
class QorParameterManagerI;

// One use of a parameter by an extractable; data tells several uses apart.
class QorParameterExtractableLinkI {
public:
  QorParameterExtractableLinkI(QorParameterI* parameter, QorExtractableI* extractable, void* data)
      : _parameter(parameter), _extractable(extractable), _data(data) {}

  QorParameterI* getParameter() const { return _parameter; }
  QorExtractableI* getExtractable() const { return _extractable; }
  void* getData() const { return _data; }
  QorParameterExtractableLinkI* getNext() const { return _next; }

  // Takes the link out of its parameter and releases it; returns the parameter.
  QorParameterI* remove();
  // remove(), then ends the parameter when it has an object and no link is left.
  void removeAndDestroyOrphan();

private:
  friend class QorParameterI;
  QorParameterExtractableLinkI* _previous = nullptr;
  QorParameterExtractableLinkI* _next = nullptr;
  QorParameterI* _parameter;
  QorExtractableI* _extractable;
  void* _data;
};

class QorParameterI : public QorExtensibleRttiMemoryManagerObjectI {
  QOR_RTTI_DECL(QorParameterI, QorExtensibleRttiMemoryManagerObjectI)
public:
  class Exception : public QorException {
  public:
    explicit Exception(const char* message) : QorException(message, 1) {}
  };

  QorParameterI(QorEnvI* env, const char* name, void* object);
  QorParameterI(QorGenAlloc* alloc, const char* name, void* object);
  // Ends every use, then every manager's record.
  ~QorParameterI() override;

  virtual QorParameterI* makeCopy() const = 0;
  virtual void display(std::ostream& out) const;
  // Called when a manager lets go of what it made of the parameter.
  virtual void unsetExtractedObject(QorParameterManagerI* manager, void* object) {}

  QorParameterExtractableLinkI* linkExtractable(QorExtractableI* extractable, void* data);
  // Releases the link; no hook runs.
  void unlinkExtractable(QorParameterExtractableLinkI* link);
  bool isParameterOf(const QorExtractableI* extractable, const void* data) const;
  int64_t getNbReference() const;
  // Every user's changeParameter, newest link first.
  void notifyChange();

  void setExtractedObject(QorParameterManagerI* manager, void* object);
  // The manager's object, its record moved to the front; null when none.
  void* getExtractedObject(QorParameterManagerI* manager);
  void unextract(QorParameterManagerI* manager);
  void* getParameterObject() const { return _object; }

private:
  struct Record {
    Record* next;
    QorParameterManagerI* manager;
    void* object;
  };
  template <class T, class... A>
  T* make(A... args) {
    return new (_alloc->alloc(sizeof(T))) T{args...};
  }
  template <class T>
  void release(T* p) {
    p->~T();
    _alloc->free(p, sizeof(T));
  }

  QorParameterExtractableLinkI* _links = nullptr;
  // The link a running notifyChange goes to next.
  QorParameterExtractableLinkI* _notifyNext = nullptr;
  Record* _records = nullptr;
  void* _object;
};

class QorParameterManagerI {
public:
  explicit QorParameterManagerI(QorEnvI* env) : _env(env) {}
  // Ends every parameter still listed, each once.
  ~QorParameterManagerI();
  QorParameterManagerI(const QorParameterManagerI&) = delete;
  QorParameterManagerI& operator=(const QorParameterManagerI&) = delete;

  // Records object as the parameter's translation unless one is recorded already.
  void manage(QorParameterI* parameter, void* object);
  void* getExtractedObject(QorParameterI* parameter) { return parameter->getExtractedObject(this); }
  void unManage(QorParameterI* parameter);
  void clear();
  QorEnvI* getEnv() const { return _env; }

private:
  struct Entry {
    Entry* next;
    QorParameterI* parameter;
  };
  QorEnvI* _env;
  Entry* _entries = nullptr;
};

// Lagged additive pseudo-random generator over 532 values of 53 bits.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "modelling/env/memory.h"

class QorEnv;
class QorEnvI;
class QorExtension;
class QorNamedPropertyI;
class QorNamedPropertySetI;

class QorRandomStateI {
 public:
  class Element {
   public:
    Element() : _word(0) {}
    void init(uint64_t value, int shift) { _word |= value << shift; }
    double get() const { return static_cast<double>(_word) * 1.1102230246251565e-16; }
    void combine(Element other) { _word = (_word + other._word) & ((uint64_t(1) << 53) - 1); }
    uint64_t getWord() const { return _word; }
    void setWord(uint64_t w) { _word = w; }

   private:
    uint64_t _word;
  };
  enum { Size = 532 };

  QorRandomStateI() : _index(0), _elements(nullptr) {}
  virtual ~QorRandomStateI() {}
  void create(QorGenAlloc* alloc);
  void destroy(QorGenAlloc* alloc);
  void display(std::ostream& os) const;
  long _index;
  Element* _elements;
};

class QorKorvelRandomStateI : public QorRandomStateI {
 public:
  explicit QorKorvelRandomStateI(QorGenAlloc* alloc) : _alloc(alloc) { create(alloc); }
  ~QorKorvelRandomStateI() override { destroy(_alloc); }
  void operator delete(QorKorvelRandomStateI* p, std::destroying_delete_t, size_t size);

 private:
  QorGenAlloc* _alloc;
};

class QorRandomBaseI {
 public:
  QorRandomBaseI() : _state(nullptr) {}
  virtual ~QorRandomBaseI() {}
  virtual double getFloat() = 0;
  void reSeed(long seed);
  long getInt(long n) { return static_cast<long>(static_cast<double>(n) * getFloat()); }
  void advance(long count) {
    for (long i = 0; i < count; ++i) getFloat();
  }
  QorRandomStateI* getState() const { return _state; }

 protected:
  double getFloatAux() {
    QorRandomStateI::Element* e = _state->_elements;
    QorRandomStateI::Element x = e[_state->_index];
    long i = _state->_index + 1;
    if (i > QorRandomStateI::Size - 1) i = 0;
    e[i].combine(x);
    _state->_index = i;
    return e[i].get();
  }
  QorRandomStateI* _state;
};

class QorRandomI : public QorRandomBaseI {
 public:
  QorRandomI(QorGenAlloc* alloc, long seed);
  ~QorRandomI() override;
  void operator delete(QorRandomI* p, std::destroying_delete_t, size_t size);
  static void* operator new(size_t size, QorGenAlloc* alloc) { return alloc->alloc(size); }
  static void operator delete(void*, QorGenAlloc*) {}
  static void* operator new(size_t, void* where) { return where; }
  static void operator delete(void*, void*) {}

  double getFloat() override { return getFloatAux(); }
  virtual bool canDelete() const { return true; }
  QorRandomI* makeClone(QorGenAlloc* alloc) const;
  void display(std::ostream& os) const;
  QorGenAlloc* getAllocator() const { return _alloc; }

  // Name, object, location and properties.
  QorExtension* getExtension() const { return _extension; }
  void setName(const char* name);
  const char* getName() const;
  void setObject(void* obj);
  void* getObject() const;
  void setLocation(const char* file, int line);
  bool hasProperty(const char* name) const;
  QorNamedPropertyI* getProperty(const char* name) const;
  QorNamedPropertySetI* getProperties() const;
  void setProperties(QorNamedPropertySetI* set);
  void addProperty(QorNamedPropertyI* p);
  void addClonedProperty(QorNamedPropertyI* p);
  void addProperties(QorNamedPropertySetI* set);
  void removeProperty(const char* name);
  void removeProperty(QorNamedPropertyI* p);
  void removeAllProperties() { setProperties(nullptr); }
  long getIntProperty(const char* name) const;
  double getNumProperty(const char* name) const;
  void* getAnyProperty(const char* name) const;
  const char* getStringProperty(const char* name) const;
  void setIntProperty(const char* name, long v);
  void setNumProperty(const char* name, double v);
  void setAnyProperty(const char* name, void* v);
  void setStringProperty(const char* name, const char* v);

 protected:
  QorGenAlloc* _alloc;
  QorExtension* _extension;
};

class QorUniqueRandomI : public QorRandomI {
 public:
  QorUniqueRandomI(QorGenAlloc* alloc, long seed) : QorRandomI(alloc, seed) {}
  bool canDelete() const override { return false; }
};

class QorRandom {
 public:
  QorRandom(QorRandomI* impl = nullptr) : _impl(impl) {}
  QorRandom(QorMemoryManager mm, long seed);
  QorRandom(const QorEnv& env, long seed);
  QorRandomI* getImpl() const { return _impl; }
  double getFloat() const { return _impl->getFloat(); }
  long getInt(long n) const { return _impl->getInt(n); }
  void reSeed(long seed) const { _impl->reSeed(seed); }
  void advance(long count) const { _impl->advance(count); }
  void end() {
    if (_impl) delete _impl;
    _impl = nullptr;
  }

 private:
  QorRandomI* _impl;
};

std::ostream& operator<<(std::ostream& os, const QorRandom& r);

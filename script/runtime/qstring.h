// The engine's immutable text: a handle to a shared representation,
// single-byte or multi-byte.
#pragma once

#include <cwchar>
#include <iosfwd>

#include "script/runtime/base.h"

class QijString;

class QijStringRep {
 public:
  QijStringRep() : _refCount(0) {}
  virtual ~QijStringRep() {}
  virtual char* getString() = 0;
  virtual const char* getStringU() = 0;
  virtual int getSize() = 0;
  virtual wchar_t* getWString() = 0;
  virtual const wchar_t* getWStringU() = 0;
  virtual int getLength() = 0;
  virtual int charAt(int i) = 0;
  virtual QijString substring(int begin, int end) = 0;
  virtual QijString tail(int begin) = 0;
  virtual int indexOf(const QijString& s, int from) = 0;
  virtual int lastIndexOf(const QijString& s, int from) = 0;
  virtual QijString catenate(const QijString& s) = 0;
  virtual QijString toLowerCase() = 0;
  virtual QijString toUpperCase() = 0;
  virtual int equals(const QijString& s) = 0;
  virtual int compare(const QijString& s) = 0;
  virtual QijString format(const QijString* args, int nargs);
  virtual int getFormatArity();
  virtual QijString format(const QijString& a0);
  virtual QijString format(const QijString& a0, const QijString& a1);
  virtual QijString format(const QijString& a0, const QijString& a1, const QijString& a2);
  virtual QijString format(const QijString& a0, const QijString& a1, const QijString& a2,
                           const QijString& a3);
  virtual int getType() = 0;
  virtual int getMemory() = 0;

  QijString* breakIntoLines(int width, int& count);

  static char* CopyString(const char* s, int n);
  static wchar_t* CopyWString(const wchar_t* s, int n);
  static int Wcslen(const wchar_t* s);
  static int Wmemcmp(const wchar_t* a, const wchar_t* b, int n);
  static void Wmemcpy(wchar_t* dst, const wchar_t* src, int n);

  int _refCount;
};

class QijGenericStringRep : public QijStringRep {
 public:
  QijGenericStringRep(char* bytes, int n);     // adopts bytes
  QijGenericStringRep(wchar_t* chars, int n);  // adopts chars
  ~QijGenericStringRep() override;
  char* getString() override;
  const char* getStringU() override;
  int getSize() override;
  wchar_t* getWString() override;
  const wchar_t* getWStringU() override;
  int getLength() override;
  int charAt(int i) override;
  QijString substring(int begin, int end) override;
  QijString tail(int begin) override;
  int indexOf(const QijString& s, int from) override;
  int lastIndexOf(const QijString& s, int from) override;
  QijString catenate(const QijString& s) override;
  QijString toLowerCase() override;
  QijString toUpperCase() override;
  int equals(const QijString& s) override;
  int compare(const QijString& s) override;
  int getMemory() override { return _memory; }

 protected:
  void makeMultiByte();
  void makeWide();
  char* _mb;
  int _mbSize;
  wchar_t* _wide;
  int _wideLength;
  int _memory;
};

class QijSBStringRep : public QijGenericStringRep {
 public:
  QijSBStringRep(char* bytes, int n) : QijGenericStringRep(bytes, n) {}
  char* getString() override;
  const char* getStringU() override { return _mb; }
  int getSize() override { return _mbSize; }
  int getLength() override { return _mbSize; }
  int charAt(int i) override { return (unsigned char)_mb[i]; }
  QijString substring(int begin, int end) override;
  QijString tail(int begin) override;
  int indexOf(const QijString& s, int from) override;
  int lastIndexOf(const QijString& s, int from) override;
  QijString catenate(const QijString& s) override;
  QijString toLowerCase() override;
  QijString toUpperCase() override;
  int equals(const QijString& s) override;
  int compare(const QijString& s) override;
  int getType() override { return 0; }
};

class QijMBStringRep : public QijGenericStringRep {
 public:
  QijMBStringRep(char* bytes, int n) : QijGenericStringRep(bytes, n) {}
  QijMBStringRep(wchar_t* chars, int n) : QijGenericStringRep(chars, n) {}
  int getType() override { return 1; }
};

class QijStringRepFactory {
 public:
  virtual ~QijStringRepFactory() {}
  virtual QijStringRep* make(char* bytes, int n) = 0;
  virtual QijStringRep* make(wchar_t* chars, int n);
  virtual QijStringRep* make(wchar_t c) = 0;
  virtual QijStringRep* catenate(const QijString* strings, int n) = 0;

  static QijStringRepFactory* GetFactory();
  static void SetFactory(QijStringRepFactory* f);
  static void CleanUp();
  static QijStringRepFactory* _Factory;
  static QijStringRepFactory* _InitialFactory;
};

class QijSBStringRepFactory : public QijStringRepFactory {
 public:
  QijStringRep* make(char* bytes, int n) override;
  QijStringRep* make(wchar_t c) override;
  QijStringRep* catenate(const QijString* strings, int n) override;
  using QijStringRepFactory::make;
};

class QijMBStringRepFactory : public QijStringRepFactory {
 public:
  QijStringRep* make(char* bytes, int n) override;
  QijStringRep* make(wchar_t c) override;
  QijStringRep* catenate(const QijString* strings, int n) override;
  using QijStringRepFactory::make;
  static QijStringRep* SCatenate(const QijString* strings, int n);
};

class QijString {
 public:
  QijString() : _rep(nullptr) {}
  explicit QijString(QijStringRep* rep) : _rep(rep) {
    if (_rep) ++_rep->_refCount;
  }
  QijString(const QijString& s) : _rep(s._rep) {
    if (_rep) ++_rep->_refCount;
  }
  QijString(QijString&& s) noexcept : _rep(s._rep) { s._rep = nullptr; }
  QijString(const char* s);
  QijString(const char* s, int n);
  QijString(char* s, int n, int copy);
  QijString(const wchar_t* s);
  QijString(const wchar_t* s, int n);
  QijString(wchar_t* s, int n, int copy);
  explicit QijString(wchar_t c);
  ~QijString() { release(); }

  QijString& operator=(const QijString& s) {
    if (s._rep) ++s._rep->_refCount;
    release();
    _rep = s._rep;
    return *this;
  }
  QijString& operator=(QijString&& s) noexcept {
    if (this != &s) {
      release();
      _rep = s._rep;
      s._rep = nullptr;
    }
    return *this;
  }

  QijStringRep* getRep() const { return _rep; }
  bool isNull() const { return _rep == nullptr; }
  const char* getStringU() const { return _rep->getStringU(); }
  int getSize() const { return _rep->getSize(); }
  int getLength() const { return _rep->getLength(); }
  int charAt(int i) const { return _rep->charAt(i); }
  QijString substring(int b, int e) const { return _rep->substring(b, e); }
  QijString tail(int b) const { return _rep->tail(b); }
  int indexOf(const QijString& s, int from) const { return _rep->indexOf(s, from); }
  int lastIndexOf(const QijString& s, int from) const { return _rep->lastIndexOf(s, from); }
  QijString catenate(const QijString& s) const { return _rep->catenate(s); }
  QijString toLowerCase() const { return _rep->toLowerCase(); }
  QijString toUpperCase() const { return _rep->toUpperCase(); }
  int equals(const QijString& s) const { return _rep->equals(s); }
  int compare(const QijString& s) const { return _rep->compare(s); }
  int getFormatArity() const { return _rep->getFormatArity(); }
  QijString format(const QijString* args, int n) const { return _rep->format(args, n); }
  int getMemory() const { return _rep->getMemory(); }

 private:
  void release() {
    if (_rep && --_rep->_refCount == 0) delete _rep;
    _rep = nullptr;
  }
  QijStringRep* _rep;
};

std::ostream& operator<<(std::ostream& s, const QijString& str);

// Native functions of the built-in libraries: argument and receiver
// wrappers, their frames, and the primitive function values.
#pragma once

#include "script/runtime/hprim.h"

struct QijThatFrame {
  QijHValuePtr that;
};
typedef QijThatFrame QijThatFrameA;
typedef QijThatFrame QijThatFrameS;
typedef QijThatFrame QijThatFrameD;
typedef QijThatFrame QijThatFrameR;

struct QijArgFrame {};
struct QijArgFrameRaw : QijArgFrame {
  int count;
  const QijHValuePtr* arguments;
};
struct QijArgFrameS : QijArgFrame {
  QijHStringPtr first;
};
struct QijArgFrameoS : QijArgFrame {
  QijHStringPtr first;
  int present = 0;
};
struct QijArgFrameSS : QijArgFrame {
  QijHStringPtr first, second;
};
struct QijArgFrameSX : QijArgFrame {
  QijHStringPtr first;
  QijHValuePtr second;
};
struct QijArgFrameSoI : QijArgFrame {
  QijHStringPtr first;
  int second = 0;
  int present = 0;
};
struct QijArgFrameB : QijArgFrame {
  int first;
};
struct QijArgFrameN : QijArgFrame {
  double first;
};
struct QijArgFrameNN : QijArgFrame {
  double first, second;
};
struct QijArgFrameI : QijArgFrame {
  int first;
};
struct QijArgFrameP : QijArgFrame {
  int first;
};
struct QijArgFramePoP : QijArgFrame {
  int first;
  int second = 0;
  int present = 0;
};
struct QijArgFrameX : QijArgFrame {
  QijHValuePtr first;
};
struct QijArgFrameoA : QijArgFrame {
  QijHValuePtr first;
  int present = 0;
};

typedef QijStatus (*QijNativeFunction)(QijVirtualMachine* vm, const QijHSymbolPtr& name,
                                       QijThatFrame* that, QijArgFrame* args, QijHValuePtr& result);

class QijFunWrapper {
 public:
  virtual QijStatus call(QijVirtualMachine* vm, QijNativeFunction fn, const QijHSymbolPtr& name,
                         QijThatFrame* that, int count, const QijHValuePtr* args,
                         QijHValuePtr& result) = 0;
  virtual ~QijFunWrapper() {}
};

class QijMethWrapper {
 public:
  virtual QijStatus call(QijVirtualMachine* vm, QijNativeFunction fn, const QijHSymbolPtr& name,
                         QijFunWrapper* argWrapper, const QijHValuePtr& receiver, int count,
                         const QijHValuePtr* args, QijHValuePtr& result) = 0;
  virtual ~QijMethWrapper() {}
};

#define QIJ_DECLARE_FUN_WRAPPER(Suffix)                                                          \
  class QijFunWrapper##Suffix : public QijFunWrapper {                                          \
   public:                                                                                      \
    QijStatus call(QijVirtualMachine* vm, QijNativeFunction fn, const QijHSymbolPtr& name,      \
                   QijThatFrame* that, int count, const QijHValuePtr* args,                     \
                   QijHValuePtr& result) override;                                              \
  };
QIJ_DECLARE_FUN_WRAPPER(Raw)
QIJ_DECLARE_FUN_WRAPPER(NoArg)
QIJ_DECLARE_FUN_WRAPPER(B)
QIJ_DECLARE_FUN_WRAPPER(N)
QIJ_DECLARE_FUN_WRAPPER(NN)
QIJ_DECLARE_FUN_WRAPPER(I)
QIJ_DECLARE_FUN_WRAPPER(P)
QIJ_DECLARE_FUN_WRAPPER(PoP)
QIJ_DECLARE_FUN_WRAPPER(S)
QIJ_DECLARE_FUN_WRAPPER(oS)
QIJ_DECLARE_FUN_WRAPPER(SS)
QIJ_DECLARE_FUN_WRAPPER(SX)
QIJ_DECLARE_FUN_WRAPPER(SoI)
QIJ_DECLARE_FUN_WRAPPER(X)
QIJ_DECLARE_FUN_WRAPPER(oA)
#undef QIJ_DECLARE_FUN_WRAPPER

class QijMethWrapperTyped : public QijMethWrapper {
 public:
  explicit QijMethWrapperTyped(int type) : _type(type) {}
  QijStatus call(QijVirtualMachine* vm, QijNativeFunction fn, const QijHSymbolPtr& name,
                 QijFunWrapper* argWrapper, const QijHValuePtr& receiver, int count,
                 const QijHValuePtr* args, QijHValuePtr& result) override;

 private:
  int _type;  // -1: any receiver
};
class QijMethWrapperA : public QijMethWrapperTyped {
 public:
  QijMethWrapperA() : QijMethWrapperTyped(-1) {}
};
class QijMethWrapperS : public QijMethWrapperTyped {
 public:
  QijMethWrapperS() : QijMethWrapperTyped(QIJ_TYPE_STRING) {}
};
class QijMethWrapperD : public QijMethWrapperTyped {
 public:
  QijMethWrapperD() : QijMethWrapperTyped(QIJ_TYPE_DATE) {}
};
class QijMethWrapperR : public QijMethWrapperTyped {
 public:
  QijMethWrapperR() : QijMethWrapperTyped(QIJ_TYPE_ARRAY) {}
};

class QijHPrimFunction : public QijHFunction {
 public:
  QijHPrimFunction(QijVirtualMachine* vm, const QijHSymbolPtr& name, QijFunWrapper* wrapper,
                   QijNativeFunction fn)
      : QijHFunction(vm), _name(name), _wrapper(wrapper), _fn(fn) {}
  ~QijHPrimFunction() override { delete _wrapper; }
  void map(QijMapFn fn) override;
  const QijHSymbolPtr& getName() const { return _name; }

 protected:
  QijHSymbolPtr _name;
  QijFunWrapper* _wrapper;
  QijNativeFunction _fn;
};

class QijHPrimStatic : public QijHPrimFunction {
 public:
  QijHPrimStatic(QijVirtualMachine* vm, const QijHSymbolPtr& name, QijFunWrapper* wrapper,
                 QijNativeFunction fn)
      : QijHPrimFunction(vm, name, wrapper, fn) {}
  // Creates the value and stores it in the container under the name.
  static QijHPrimStatic* Install(QijVirtualMachine* vm, const char* name, QijFunWrapper* wrapper,
                                 QijNativeFunction fn, const QijHValuePtr& container);
  const char* getClassName() const override { return "QijHPrimStatic"; }
  QijStatus toStringDefault(QijHStringPtr& result) override;
  QijStatus funcall(const QijHValuePtr& thisValue, int argc, const QijHValuePtr* argv,
                    QijHValuePtr& result) override;
};

class QijHPrimMethod : public QijHPrimFunction {
 public:
  QijHPrimMethod(QijVirtualMachine* vm, const QijHSymbolPtr& name, QijMethWrapper* mw,
                 QijFunWrapper* wrapper, QijNativeFunction fn)
      : QijHPrimFunction(vm, name, wrapper, fn), _methWrapper(mw) {}
  ~QijHPrimMethod() override { delete _methWrapper; }
  static QijHPrimMethod* Install(QijVirtualMachine* vm, const char* name, QijMethWrapper* mw,
                                 QijFunWrapper* wrapper, QijNativeFunction fn,
                                 const QijHValuePtr& container);
  const char* getClassName() const override { return "QijHPrimMethod"; }
  QijStatus toStringDefault(QijHStringPtr& result) override;
  QijStatus funcall(const QijHValuePtr& thisValue, int argc, const QijHValuePtr* argv,
                    QijHValuePtr& result) override;

 private:
  QijMethWrapper* _methWrapper;
};

class QijHPrimConstructor : public QijHStdObject {
 public:
  QijHPrimConstructor(QijVirtualMachine* vm, const QijHSymbolPtr& name, const QijHValuePtr& proto,
                      QijFunWrapper* wrapper, QijNativeFunction fn);
  ~QijHPrimConstructor() override;
  static QijHPrimConstructor* Install(QijVirtualMachine* vm, const char* name,
                                      const QijHValuePtr& proto, QijFunWrapper* wrapper,
                                      QijNativeFunction fn, const QijHValuePtr& container);
  void map(QijMapFn fn) override;
  const char* getClassName() const override { return "QijHPrimConstructor"; }
  QijStatus setNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus putNamedProperty(const QijHSymbolPtr& name, const QijHValuePtr& value) override;
  QijStatus deleteNamedProperty(const QijHSymbolPtr& name) override;
  void getTypeOf(QijHStringPtr& result) override;
  QijStatus toStringDefault(QijHStringPtr& result) override;
  QijStatus funcall(const QijHValuePtr& thisValue, int argc, const QijHValuePtr* argv,
                    QijHValuePtr& result) override;
  QijStatus construct(int argc, const QijHValuePtr* argv, QijHValuePtr& result) override;
  int isCallable() override { return 1; }
  void initPrototype(const QijHValuePtr& proto);

 private:
  QijHSymbolPtr _name;
  QijFunWrapper* _wrapper;
  QijNativeFunction _fn;
};

// Short-hand for installing library functions.
#define QIJ_NATIVE(fn)                                                                   \
  static QijStatus fn(QijVirtualMachine* vm, const QijHSymbolPtr& name, QijThatFrame* that, \
                      QijArgFrame* argFrame, QijHValuePtr& result)

// Small service types of the engine instance: metered allocators, consoles,
// copies into a caller's allocator and the build identification.
#pragma once

#include <iosfwd>
#include <mutex>

#include "engine/core/base/rtti.h"
#include "engine/core/memory/allocators.h"
#include "engine/core/memory/memory_meter.h"

class QacCPI;
class QacLaObjectiveValue;
class QacLaSolution;

// A metered allocator listed in its instance's memory meter.
class QacCPIAllocator : public QacMeteredAllocator {
 public:
  QacCPIAllocator(QacCPI* instance, const char* name);
  QAC_RTTI_DECL(QacCPIAllocator, QacMeteredAllocator)
};

// Current and peak usage in bytes over a metered allocator.
template <class Owner, class Base>
class QacMeteredAllocatorTemplate : public Base {
 public:
  using Base::Base;
  long getMemoryUsage() const override { return _usage; }
  long getPeakMemoryUsage() const override { return _peak; }

 protected:
  void count(long delta) {
    _usage += delta;
    if (_usage > _peak) _peak = _usage;
  }

 private:
  long _usage = 0;
  long _peak = 0;
};

// Heap blocks for every long-lived object of an instance; workers allocate
// from it too, so the figures are kept under a mutex.
class QacCPIPersistentAllocator : public QacMeteredAllocatorTemplate<QacCPI, QacCPIAllocator> {
 public:
  explicit QacCPIPersistentAllocator(QacCPI* instance)
      : QacMeteredAllocatorTemplate(instance, "QacCPI.persistentAllocator") {}
  void* allocBlock(unsigned long size) override;
  void freeBlock(void* block, unsigned long size) override;
  long getMemoryUsage() const override;
  long getPeakMemoryUsage() const override;
  QAC_RTTI_DECL(QacCPIPersistentAllocator, QacCPIAllocator)

 private:
  mutable std::mutex _mutex;
};

// Where the engine writes its messages; each message is bracketed by
// beginMessage and endMessage.
class QacConsole : public QacRtti {
 public:
  virtual void beginMessage() = 0;
  virtual void endMessage() = 0;
  virtual std::ostream& out() const = 0;
  virtual std::ostream& error() const = 0;
  virtual std::ostream& warning() const = 0;
  virtual void display(std::ostream& os) const;
  QAC_RTTI_FIRST_DECL(QacConsole)

  // Holds one message for its scope.
  class Use {
   public:
    explicit Use(QacConsole* console) : _console(console) { _console->beginMessage(); }
    ~Use() { _console->endMessage(); }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    QacConsole* _console;
  };
};

// Messages hold the process-wide engine lock; the streams are flushed
// before it is released.
class QacDefaultConsole : public QacConsole {
 public:
  void beginMessage() override;
  void endMessage() override;
  std::ostream& out() const override;
  std::ostream& error() const override;
  std::ostream& warning() const override;
  QAC_RTTI_DECL(QacDefaultConsole, QacConsole)
};

// Copies into allocator; null for null.
char* QacClone(QacAllocator* allocator, const char* text);
QacLaObjectiveValue* QacClone(QacAllocator* allocator, const QacLaObjectiveValue* value);
QacLaSolution* QacClone(QacAllocator* allocator, const QacLaSolution* solution);

// Build identification: 40 hexadecimal digits, year-month-day, and "dirty"
// or empty.
const char* QorZTRGetBuildID();
const char* QorZTRGetBuildDate();
const char* QorZTRGetBuildDirty();
bool QorZTRIsBuildDirty();

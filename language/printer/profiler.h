// The profiler: timed, nested sections of a run, and the sources of the time
// and memory readings they take. The default profiler and the progress
// listeners build on the classes here.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "modelling/env/rtti.h"

class QorEnvI;
class QorKalLocationI;
class QorVoraxI;
class QorCPI;
class QorAlgorithmI;
class QorKalCPProfilerI;
class QorKalProgressListenerI;
struct vrxenv;

// Bytes in use by the C allocator; raises *peak to that figure when it is higher.
long GetSystemProcessMemory(long* peak);

class QorKalProfilerI : public QorRtti {
  QOR_RTTI_DECL(QorKalProfilerI, QorRtti)
 public:
  // Section kinds (a 32-bit value; plain ints are accepted).
  typedef int Section;
  enum {
    READ_DEFINITION = 0,
    LOAD_MODEL = 1,
    LOAD_DATA = 2,
    PRE_PROCESSING = 3,
    ASSERT = 4,
    EXTRACT = 5,
    OBJECTIVE = 6,
    POST_PROCESSING = 7,
    PUBLISH_RESULTS = 8,
    FORCE_USAGE = 9,
    USER = 10,
    VORAX = 11,
    CP = 12,
    WEM = 13,
    END = 14,
    OTHER = 15,
    INIT = 16,
    EXECUTE = 17,
    ROOT = 18,
  };

  // A source of time and memory readings.
  class InfoProvider {
   public:
    virtual ~InfoProvider() {}
    virtual double getCurrentTime() = 0;
    virtual void getCurrentMemory(long& peak, long& current) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual long getTotalPausedMemory() const = 0;
  };

  explicit QorKalProfilerI(QorEnvI* env = nullptr);
  ~QorKalProfilerI() override;
  QorKalProfilerI(const QorKalProfilerI&) = delete;
  QorKalProfilerI& operator=(const QorKalProfilerI&) = delete;

  QorEnvI* getEnv() const { return _env; }

  // Wall clock in seconds.
  static double GetCurrentProcessTime();
  // The same wall clock; -1 (and a note on standard output) when it cannot be read.
  static double GetCurrentUserTime();
  static long GetCurrentProcessMemory();
  static const char* GetSectionPropertyName(Section section);
  static std::string GetSectionLocalizedString(Section section);
  // Title used by the profiler logger; "?" out of range.
  static const char* GetSectionLogTitle(Section section);

  // Whether the innermost open section is of this kind.
  virtual bool isInSection(Section) const { return false; }
  virtual void printReport(std::ostream&) const {}
  virtual void enterSection(Section section, const char* name) = 0;
  virtual void reenterSection(Section section, const char* name) { enterSection(section, name); }
  virtual void exitSection(Section section) = 0;
  virtual void enterInit(const char* name) = 0;
  virtual void exitInit(const char* name) = 0;
  virtual void enterExecute(const char* name) = 0;
  virtual void exitExecute(const char* name) = 0;
  virtual void setLocation(const QorKalLocationI& location) = 0;

  virtual bool acceptsListener() const { return false; }
  virtual void setListener(QorKalProgressListenerI*, long) {}
  virtual QorKalProgressListenerI* getListener() const { return nullptr; }
  virtual bool ownsListener() const { return false; }

  bool isIgnoreSection(Section section) const { return section == USER && _ignoreUserSection != 0; }
  void setIgnoreUserSection(long on) { _ignoreUserSection = on; }
  long getIgnoreUserSection() const { return _ignoreUserSection; }

  void enterSectionIfNeeded(Section section, const char* name);
  // Closes the section only when it is the one in progress.
  virtual void exitSectionIfNeeded(Section section);

  void pushProvider(InfoProvider& provider);
  // The provider must be the top of the stack.
  void popProvider(InfoProvider& provider);
  void pauseProvider() const;
  void resumeProvider() const;
  InfoProvider* getTopProvider() const { return _topProvider < 0 ? nullptr : _providers[_topProvider]; }
  long getTopProviderIndex() const { return _topProvider; }

  // Following a solver: the extraction callback and the MIP library's phases.
  // Defined with the model instance, which links the solvers.
  void attachToAlgorithm(QorAlgorithmI& algorithm);
  void detachFromAlgorithm(QorAlgorithmI& algorithm);
  void attachTo(QorVoraxI& solver);
  void detachFrom(QorVoraxI& solver);
  void attachTo(QorCPI& cp);
  void detachFrom(QorCPI& cp);

  vrxenv* getVoraxEnv() const { return _voraxEnv; }
  QorKalCPProfilerI* getCPProfiler() const { return _cpProfiler; }

 protected:
  QorEnvI* _env;
  long _ignoreUserSection;
  vrxenv* _voraxEnv;
  QorKalCPProfilerI* _cpProfiler;
  std::vector<InfoProvider*> _providers;
  long _topProvider;
};

// Readings with pauses taken out: the time and memory spent between pause and
// resume count in no reading.
class ProfilerInfoProvider : public QorKalProfilerI::InfoProvider {
 public:
  double getCurrentTime() override;
  void getCurrentMemory(long& peak, long& current) override;
  void pause() override;
  void resume() override;
  long getTotalPausedMemory() const override { return _totalPausedMemory; }

  virtual double doGetCurrentTime();
  virtual void doGetCurrentMemory(long& peak, long& current) = 0;

 protected:
  double _pauseTime = 0;
  long _pauseMemory = 0;
  double _pausedTime = 0;
  long _pausedMemory = 0;
  long _peakMemory = 0;
  long _totalPausedMemory = 0;
};

// Memory of one modelling environment.
class EnvProfilerInfoProvider : public ProfilerInfoProvider {
 public:
  explicit EnvProfilerInfoProvider(QorEnvI* env) : _env(env) {}
  void doGetCurrentMemory(long& peak, long& current) override;

 private:
  QorEnvI* _env;
};

// Memory of the C allocator.
class SystemProfilerInfoProvider : public ProfilerInfoProvider {
 public:
  void doGetCurrentMemory(long& peak, long& current) override;
};

// The profiler and progress-listener interfaces as the run settings call them.
// TEMPORARY: the value printer and profiler layer will own these classes; they
// are kept to the calls the settings forward.
#pragma once

class QorKalLocationI;

class QorKalProfilerI {
public:
  // 10 user, 15 other, 16 initialisation, 17 execute.
  typedef int Section;
  enum { USER = 10, OTHER = 15, INIT = 16, EXECUTE = 17 };

  virtual ~QorKalProfilerI() = default;
  virtual void enterSection(Section section, const char* name) = 0;
  virtual void exitSection(Section section) = 0;
  virtual void enterInit(const char* name) = 0;
  virtual void exitInit(const char* name) = 0;
  virtual void enterExecute(const char* name) = 0;
  virtual void exitExecute(const char* name) = 0;
  // Closes the section only when it is the one in progress.
  virtual void exitSectionIfNeeded(Section section) = 0;
  virtual void setLocation(const QorKalLocationI& location) = 0;
};

class QorKalProgressListenerI {
public:
  virtual ~QorKalProgressListenerI() = default;
  virtual void notifyEnterSection(int section, const char* name, double value) = 0;
  virtual void notifyExitSection(int section, const char* name, double value) = 0;
};

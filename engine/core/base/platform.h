// The engine's bindings to the floating-point environment and to the threads
// of a host virtual machine.
#pragma once

enum QacZTRRoundMode { QacZTRRoundUnchanged = 0, QacZTRRoundNearest = 1, QacZTRRoundUp = 2, QacZTRRoundDown = 3 };

// Sets the calling thread's rounding direction; 0 and unknown values change nothing.
void QacZTRSetRoundMode(long mode);
// The calling thread's direction as a mode to restore later (toward zero gives 0).
QacZTRRoundMode QacZTRGetRoundMode();

// Attaches engine worker threads to a host virtual machine while they run.
// This process never embeds one: the solver object offers no thread manager,
// and its members, should they be called, do nothing.
class QacThreadManagerInterface {
 public:
  virtual void attachCurrentThread() = 0;
  virtual void detachCurrentThread() = 0;

 protected:
  ~QacThreadManagerInterface() {}
};

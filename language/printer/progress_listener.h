// Receiver of the sections a run enters and leaves.
#pragma once

class QorKalProgressListenerI {
 public:
  virtual ~QorKalProgressListenerI() = default;
  virtual void notifyEnterSection(int, const char*, double) {}
  virtual void notifyExitSection(int, const char*, double) {}
};

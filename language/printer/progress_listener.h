// Receiver of the sections a run enters and leaves.
#pragma once

class QorKalProgressListenerI {
 public:
  virtual ~QorKalProgressListenerI() = default;
  virtual void notifyEnterSection(int section, const char* name, double value) = 0;
  virtual void notifyExitSection(int section, const char* name, double value) = 0;
};

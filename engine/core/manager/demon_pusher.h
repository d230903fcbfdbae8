// The manager's demon pusher: queues demons for the propagation queue and
// runs them in batches.
#pragma once

#include "engine/core/manager/propagation.h"

class QacDemonPusher : public QacZTREventHandlerI {
public:
  static constexpr int64_t BatchSize = 1000;

  explicit QacDemonPusher(QacZTRManagerI* manager);
  void process() override;
  void restore() override;
  long getSize() const override { return 0; }
  void display(std::ostream& out) const override;

  // Appends a demon whose push stamp showed it was not pending.
  void append(QacIDemonI* demon) { _demons.append(demon); }
  // Enters the queue's lists unless already scheduled.
  void schedule();
  int64_t pending() const { return _demons.getCount(); }

private:
  QacZTRQueueList<QacIDemonI> _demons;
};

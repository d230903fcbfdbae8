#include "engine/core/base/rtti.h"

#include <ostream>
#include <sstream>

#include "engine/core/base/parallel_lock.h"

long QacRtti::_counter = 0;

long QacRtti::AssignTypeIndex(long* slot) {
  QacParallel::Lock();
  std::atomic_ref<long> index(*slot);
  long value = index.load(std::memory_order_relaxed);
  if (value == 0) {
    value = ++_counter;
    index.store(value, std::memory_order_release);
  }
  QacParallel::Unlock();
  return value;
}

std::ostream& QacWriteTypeName(std::ostream& os, const char* name) { return os << name; }

std::string QacGetRttiTypeName(const QacRtti* object) {
  std::ostringstream os;
  object->writeRttiTypeName(os);
  return os.str();
}

std::string QacGetStdString(const std::ostringstream& stream) { return stream.str(); }

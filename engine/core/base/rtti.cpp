#include "engine/core/base/rtti.h"

#include <ostream>
#include <sstream>

#include "engine/core/base/parallel_lock.h"

long QacRtti::_counter = 0;

long QacRtti::AssignTypeIndex(long* slot) {
  QacParallel::Lock();
  long value = __atomic_load_n(slot, __ATOMIC_RELAXED);
  if (value == 0) {
    value = ++_counter;
    __atomic_store_n(slot, value, __ATOMIC_RELEASE);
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

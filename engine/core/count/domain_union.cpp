#include "engine/core/count/domain_union.h"

#include <new>

#include "engine/core/manager/manager.h"
#include "engine/core/util/int_hash.h"
#include "engine/core/vars/int_exp.h"

const long* QacDomainUnion(QacZTRManagerI* manager, QacZTRIntVarI* const* vars, long n, long& count) {
  auto* table = new (manager) QacZTRNewHashTable(manager);
  for (long i = 0; i < n; ++i) {
    QacZTRIntVarI* x = vars[i];
    long v = x->getMin();
    for (;;) {
      table->add(v, v);
      const long next = x->getNextHigher(v);
      if (next == v) break;
      v = next;
    }
  }
  count = table->getCount();
  if (count == 0) return nullptr;
  return reinterpret_cast<const long*>(table->computeValueArray());
}

// Domain printers and the integer domain iterator of the solver handle.
#pragma once

#include <iosfwd>
#include <vector>

#include "engine/api/qorsolver.h"
#include "engine/core/engine/engine_state.h"

class QorNumVarI;

// Remembers a handle and the variables of the moment it was built; writing
// it prints each variable's current domain.
class QorCP::PrintDomains {
 public:
  const QorCP& getHandle() const { return _cp; }
  long getCount() const { return long(_vars.size()); }
  bool isSingle() const { return _single; }

 protected:
  PrintDomains(const QorCP& cp, bool single) : _cp(cp), _single(single) {}
  const QorCP& _cp;
  bool _single;
  std::vector<const QorNumVarI*> _vars;
};

class QorCP::PrintNumVarDomains : public QorCP::PrintDomains {
 public:
  PrintNumVarDomains(const QorCP& cp, const QorNumVar& var);
  PrintNumVarDomains(const QorCP& cp, const QorNumVarArray& vars);
  PrintNumVarDomains(const QorCP& cp, const QorIntVarArray& vars);
  // Writes one domain, or "[" the domains separated by " " "]" for an array.
  void display(std::ostream& os) const;
};

std::ostream& operator<<(std::ostream& os, const QorCP::PrintNumVarDomains& printer);

// The values of an integer variable in the solver's current engine state, in
// increasing order.
class QorCP::IntVarIterator : public QacIntDomainIterator {
 public:
  IntVarIterator() = default;
  IntVarIterator(const QorCP& cp, const QorNumVarI* var) { _init(cp, var); }
  // Engine errors (no engine, undetermined state) reach the caller as they
  // are; a failed call leaves the iterator as it was.
  void _init(const QorCP& cp, const QorNumVarI* var);
};

// Trace forms of the aggregator's state, its clause statistics and length
// histogram, and the consistency checks of its invariants.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

#include "engine/core/manager/manager.h"
#include "engine/core/vars/int_exp.h"
#include "engine/search/conflict/conflict_aggregator.h"

using Agg = QacConflictAggregator;

namespace {
inline void newline(std::ostream& os) { os << std::endl; }
}  // namespace

// ---------------------------------------------------------------------------
// Conflict variables and literals

void Agg::ConflictVar::printName(std::ostream& os) const {
  if (relation > FloatLe || !expr) return;
  if (expr->getName()) {
    expr->display(os);
    return;
  }
  os << (relation == FloatLe ? "_float" : "_int") << getIndex() << "(";
  expr->display(os);
  os << ")";
}

void Agg::ConflictVar::print(std::ostream& os, long a) const {
  printName(os);
  switch (relation) {
    case Diff:
      if (a == Unknown)
        os << " != *";
      else
        os << " != " << a;
      break;
    case Eq:
      os << " == " << bound;
      break;
    case IntLe:
    case FloatLe:
      os << " <= " << bound;
      break;
  }
}

void Agg::ConflictVar::printValue(std::ostream& os) const {
  if (value == Unknown)
    os << "*";
  else
    os << value;
  os << ")";
}

void Agg::ConflictVar::printLists(std::ostream& os) const {
  os << " F: {";
  for (ConflictClause* c = firstWatchers; c; c = c->nextFirst) {
    if (c != firstWatchers) os << ", ";
    os << "(" << "V = " << c->literals[0].falseValue << ")";
  }
  os << "} \tL: {";
  for (ConflictClause* c = secondWatchers; c; c = c->nextSecond) {
    if (c != secondWatchers) os << ", ";
    os << "(" << "V = " << c->literals[1].falseValue << ")";
  }
  os << "}";
}

namespace {
// The relation part of a conflict variable's dump and range lines.
void printRelation(std::ostream& os, const Agg::ConflictVar* cv) {
  switch (cv->relation) {
    case Agg::ConflictVar::Diff:
      os << " != *";
      break;
    case Agg::ConflictVar::Eq:
      os << " == " << cv->bound;
      break;
    case Agg::ConflictVar::IntLe:
    case Agg::ConflictVar::FloatLe:
      os << " <= " << cv->bound;
      break;
  }
}
}  // namespace

void Agg::ConflictVar::dump(std::ostream& os) const {
  if (relation <= FloatLe) {
    printName(os);
    printRelation(os, this);
  }
  printLists(os);
}

void Agg::Literal::print(std::ostream& os) const {
  var->printName(os);
  switch (var->relation) {
    case ConflictVar::Diff:
      if (falseValue == Unknown)
        os << " != *";
      else
        os << " != " << falseValue;
      break;
    case ConflictVar::Eq:
      os << " == " << var->bound;
      break;
    default:
      os << " <= " << var->bound;
      break;
  }
  os << "(V = ";
  if (var->value == Unknown)
    os << "*";
  else
    os << var->value;
  os << ")" << " / FV = " << falseValue;
  if (var->value != Unknown) os << (var->value == falseValue ? " [ALWAYS FALSE]" : " [ALWAYS TRUE]");
  os << ")";
}

void Agg::display(const Literal* literals, long n, std::ostream& os) {
  os << "(";
  for (long i = 0; i < n; ++i) {
    if (i) os << " | ";
    literals[i].print(os);
  }
  os << ")";
  newline(os);
}

void Agg::ConflictClause::print(std::ostream& os) const {
  os << "Creation date = " << creationDate << ", Last prop. date = " << propagationDate << " - ";
  for (long i = 0; i < length; ++i) {
    os << "[";
    literals[i].print(os);
    os << "] ";
  }
  newline(os);
}

void Agg::ConflictVarRange::print(std::ostream& os) const {
  if (_vars.getSize() == 0) return;
  os << "  Range - " << " indexes : F = " << getFirstIndex() << ", L = " << getLastIndex();
  newline(os);
  for (long i = 0; i < _vars.getSize(); ++i) {
    os << "  . ";
    _vars[i]->printName(os);
    printRelation(os, _vars[i]);
    newline(os);
  }
}

void Agg::ConflictVarBounds::print(std::ostream& os) const {
  leRange.print(os);
  eqRange.print(os);
}

void Agg::print(std::ostream& os) const {
  os << " DUMP QacConflictAggregator [date = " << _date << "], [#conflicts = " << _clauses.getSize() << "]";
  newline(os);
  os << " - Conflict vars (!=)";
  newline(os);
  for (long i = 0; i < _diffVars.getSize(); ++i) {
    if (!_diffVars[i]) continue;
    os << "    ";
    _diffVars[i]->printName(os);
    printRelation(os, _diffVars[i]);
    newline(os);
  }
  os << " - Int bound conflict vars";
  newline(os);
  for (long i = 0; i < _intBounds.getSize(); ++i)
    if (_intBounds[i]) _intBounds[i]->print(os);
  os << " - Float bound conflict vars";
  newline(os);
  os << " - " << _clauses.getSize() << " conflicts";
  newline(os);
  for (long i = 0; i < _clauses.getSize(); ++i) {
    os << "    #" << i << " ";
    _clauses[i]->print(os);
  }
}

void Agg::dumpUnaries(std::ostream& os) {
  sortUnaries();
  os << " DUMP " << _unaryClauses.getSize() << " Unary clauses";
  newline(os);
  for (long i = 0; i < _unaryClauses.getSize(); ++i) {
    os << " . ";
    _unaryClauses[i]->literals[0].print(os);
    newline(os);
  }
}

void Agg::printUnaries(std::ostream& os) {
  sortUnaries();
  const long n = _unaryClauses.getSize();
  os << ". " << n << " unary clauses";
  newline(os);
  for (long i = 0; i < n;) {
    const QacZTRIntVarI* x = _unaryClauses[i]->literals[0].var->expr;
    long j = i;
    while (j < n && _unaryClauses[j]->literals[0].var->expr == x) ++j;
    os << "  . ";
    if (x)
      x->display(os);
    os << " in [ ";
    for (long k = i; k < j; ++k) os << (k > i ? ", " : "") << _unaryClauses[k]->literals[0].falseValue;
    os << " ]" << ", size = " << j - i;
    newline(os);
    i = j;
  }
}

void Agg::displayHistogram(std::ostream& os, long buckets) {
  computeClauseStrengths();
  if (buckets < 1) buckets = 1;
  QacZTRExtArray<long> counters(_allocator);
  counters.useIndex(buckets, 0);
  const long unaries = _unaryClauses.getSize();
  counters[1] = unaries;
  long longest = unaries ? 1 : 0;
  bool longer = false;
  long sumLengths = unaries;
  double sumStrengths = 0;
  double product = 1;
  for (long i = 0; i < _clauses.getSize(); ++i) {
    const ConflictClause* c = _clauses[i];
    const long l = c->length;
    if (l < buckets)
      ++counters[l];
    else
      ++counters[buckets];
    if (l > buckets) longer = true;
    if (l > longest) longest = l;
    sumLengths += l;
    if (c->strength != -HUGE_VAL) sumStrengths += c->strength;
    product *= 1 - std::exp(c->strength);
  }
  long largest = 0;
  for (long j = 1; j <= buckets; ++j)
    if (counters[j] > largest) largest = counters[j];
  if (sumLengths != 0) {
    _host->lockConsole();
    os << std::string(86, '-');
    newline(os);
    const long many = _clauses.getSize();
    if (many > 0) {
      os << "Max conflict size      = " << longest << ", max allowed = " << _host->getParameters().MaxNoGoodLength;
      newline(os);
      os << "Mean conflict   length = " << static_cast<double>(sumLengths) / static_cast<double>(many);
      newline(os);
      os << "Mean conflict strength = " << sumStrengths / static_cast<double>(many);
      newline(os);
      os << "Cumulative    strength = " << 1 - product << " " << _manager->getNumberOfBranches();
      newline(os);
    }
    long lastNonZero = 0;
    for (long j = 1; j <= buckets; ++j)
      if (counters[j]) lastNonZero = j;
    const double scale = std::max(1.0, static_cast<double>(largest) / 70.0);
    for (long j = 1; j <= lastNonZero; ++j) {
      os << j << (j == buckets && longer ? "+\t" : "\t") << counters[j] << "\t";
      if (counters[j]) {
        long bar = static_cast<long>(static_cast<double>(counters[j]) / scale + 0.5);
        if (bar < 1) bar = 1;
        os << std::string(static_cast<size_t>(bar), '#');
      }
      newline(os);
    }
    _host->unlockConsole();
  }
  counters.reset();
  printUnaries(os);
  dumpUnaries(os);
}

// ---------------------------------------------------------------------------
// Checks

bool Agg::ConflictClause::checkVariables() const {
  for (long i = 0; i < length; ++i)
    if (!literals[i].var->checkCoherence()) return false;
  return true;
}

long Agg::ConflictClause::getNumAlwaysFalse() const {
  long n = 0;
  for (long i = 0; i < length; ++i)
    if (literals[i].var->expr && literals[i].var->isAlwaysFalse(literals[i].falseValue)) ++n;
  return n;
}

bool Agg::ConflictClause::checkNoInference() const {
  if (length == 1) {
    const Literal& l = literals[0];
    return !l.var->expr || !l.var->expr->isInDomain(l.falseValue);
  }
  return length - getNumAlwaysFalse() >= 2;
}

bool Agg::ConflictClause::checkSupports() const {
  return !literals[0].var->isAlwaysFalse(literals[0].falseValue) ||
         !literals[1].var->isAlwaysFalse(literals[1].falseValue);
}

bool Agg::checkStructure() const {
  for (long i = 0; i < _diffVars.getSize(); ++i)
    if (_diffVars[i] && !_diffVars[i]->checkLists()) return false;
  return true;
}

bool Agg::checkValuesInside() const {
  for (long i = 0; i < _diffVars.getSize(); ++i)
    if (_diffVars[i] && !_diffVars[i]->checkCoherence()) return false;
  return true;
}

bool Agg::checkVariables() const {
  for (long i = 0; i < _clauses.getSize(); ++i)
    if (!_clauses[i]->checkVariables()) return false;
  return true;
}

bool Agg::checkPropagation() const {
  for (long i = 0; i < _clauses.getSize(); ++i)
    if (!_clauses[i]->checkNoInference()) return false;
  return true;
}

// Helpers shared by the loader's expression, generator and domain visits.
#pragma once

#include <vector>

#include "language/types/value.h"
#include "modelling/env/rtti.h"

class QorKalFunction;
class QorKalKorvelFactory;
class QorExtractableI;
class QorConstraintI;

namespace kalexpr {

// Argument values of one call of a built-in.
using ValueList = std::vector<QorKalValue>;

// TEMPORARY: the built-in library has no evaluation yet; this evaluates the
// built-ins a small linear or integer model needs, chosen by the name of the
// class that implements each registration, and raises the internal error
// "NOT YET" with that name for the others.
QorKalValue Invoke(const QorKalFunction& function, const QorKalKorvelFactory& factory, const ValueList& arguments);

// The object of a POINTER value (null for other kinds).
QorRttiEnvObjectI* ObjectOf(const QorKalValue& value);
// The object of a value when it is a modelling object, else null.
QorExtractableI* ExtractableOf(const QorKalValue& value);
bool IsNullObject(const QorKalValue& value);
// A recorded constant constraint for a plain value (true when not 0).
QorConstraintI* ConstantConstraint(const QorKalKorvelFactory& factory, const QorKalValue& value);

}  // namespace kalexpr

// Bound marks of a labelled comparison: the three values must be POINTER
// values (none where a member is missing). Lock adds a use to each member;
// Mark stores them on the constraint the comparison built, turning a plain
// result into a recorded constant constraint first.
void LockLeftMidRight(const QorKalKorvelFactory& factory, const QorKalValue& left, const QorKalValue& mid,
                      const QorKalValue& right);
void MarkLeftMidRight(const QorKalKorvelFactory& factory, QorKalValue& result, const QorKalValue& left,
                      const QorKalValue& mid, const QorKalValue& right);

class QorKalLoader;
class QorKalDecisionVarType;
class QorVarDomainI;

// The shared domain of a decision variable of the type over the domain value
// (a null object for none). Domains are not environment objects, so this
// stands in for the loader header's getVarDomain.
QorVarDomainI* QorKalVarDomain(QorKalLoader& loader, const QorKalDecisionVarType& type, const QorKalValue& domain);

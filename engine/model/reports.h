// Where the model meets the catalog and the error reporter.
#pragma once

#include <string>

#include "engine/model/node.h"

class QacLaModel;

// Error 112: a top-level constraint used inside an expression.
void QacLaReportNotInMetaconstraint(QacLaModel* model, QacLaObject* child);
// The result flavor of the node's signature now, without reporting.
QacLaFlavor QacLaSignatureFlavor(const QacLaObject* node);
// The flavor the builders give a node of this kind over its present children.
QacLaFlavor QacLaBuilderFlavor(const QacLaObject* node);

// Errors of the model's interface are raised as engine exceptions (QacException).
[[noreturn]] void QacLaThrowDuplicateName(QacLaModel* model, const char* name);
[[noreturn]] void QacLaThrowNoSuchKPI(QacLaModel* model, const char* name);
// Errors 333/334 (a node using itself) or, with `mutableOnCycle`, 335/336.
void QacLaReportCycle(QacLaModel* model, QacLaObject* node, bool mutableOnCycle);
// Raises the recorded messages together as the presolve exception.
[[noreturn]] void QacLaThrowPresolveException(QacLaModel* model);
// The flavor that slot `index` of `node` is declared with (its signature's
// parameter; the flavor of the present child while no catalog is attached).
QacLaFlavor QacLaWantedChildFlavor(const QacLaObject* node, long index);
// Errors 260 (a simple objective needs one criterion) and 249 (a multi
// objective at least two), at the location pending for the next node.
void QacLaReportInvalidObjective(QacLaModel* model, bool multi);

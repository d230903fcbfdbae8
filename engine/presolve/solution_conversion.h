// Solutions between the engine (records by storable index of the engine
// objects) and the model layer (records by node id), through the converter
// that made the engine objects of the layer model's nodes.
#pragma once

class QacLaCPConverter;
class QacLaModel;
class QacLaSolution;
class QacSolution;
class QacSolutionStorables;

// Engine to layer: one record per persistent variable and top-level
// objective of `layer` whose engine counterpart has a stored record.
void QacConvertSolution(const QacLaCPConverter* converter, const QacLaModel* layer, const QacSolution* from,
                        QacLaSolution* to);
// Layer to engine: layer records that share one engine variable intersect
// their ranges and join their restore masks.
void QacConvertSolution(const QacLaCPConverter* converter, const QacLaModel* layer, const QacLaSolution* from,
                        QacSolution* to, const QacSolutionStorables* storables);
// Layer to engine: every record overwrites; the highest id wins.
void QacConvertInternalSolution(const QacLaCPConverter* converter, const QacLaModel* layer, const QacLaSolution* from,
                                QacSolution* to, const QacSolutionStorables* storables);

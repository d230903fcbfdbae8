// The engine objects of model nodes that compute or compare floats.
#pragma once

#include "engine/model/convert/conversion.h"

class QacLaCPConverter;
class QacLaSignature;

// Whether the node's engine object is built by the float builders: float
// expressions, comparisons and ranges over a float operand, and the
// integer functions (rounding, sign) of a float operand.
bool QacLaIsFloatConversion(const QacLaObject* node);

QacLaCPConversion QacLaConvertFloatNode(QacLaCPConverter* converter, const QacLaObject* node,
                                        const QacLaSignature* signature);

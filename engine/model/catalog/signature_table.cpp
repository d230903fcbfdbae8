// The built-in signatures, in creation order: the row number is the index.
// A prototype fixes the name, result flavor, parameters and defaults.
#include "engine/model/catalog/signature_table.h"

namespace {

constexpr uint16_t V = QacLaSignature::MatchVariant;
constexpr uint16_t F = QacLaSignature::FreeArguments;
constexpr uint16_t S = QacLaSignature::SetTimesMark;
constexpr uint16_t C = QacLaSignature::TrailingCommaAllowed;
constexpr uint16_t K = QacLaSignature::KestrixCompliant;
constexpr uint16_t L = QacLaSignature::LocalSearchCompliant;
constexpr uint16_t P = QacLaSignature::LinearizationLeaf;
constexpr uint16_t N = QacLaSignature::NotLinearized;

}  // namespace

const QacLaSignatureRow QacLaSignatureRows[QacLaNbBuiltinSignatures] = {
    {"QacLaConstant1Signature", "int =  int", QacLaType::Constant, 1, V|K|L|N, 0, 0, 99999},  // 1
    {"QacLaConstant2Signature", "float =  float", QacLaType::Constant, 0, V|K|L|N, 0, 0, 99999},  // 2
    {"QacLaTrueSignature", "boolExpr true()", QacLaType::True, 0, K|L, -1, 0, 99999},  // 3
    {"QacLaFalseSignature", "boolExpr false()", QacLaType::False, 0, K|L, -1, 0, 99999},  // 4
    {"QacLaIntVarSignature", "intExpr intVar(...)", QacLaType::IntVar, 0, V|F|C|K|L, -1, 0, 99999},  // 5
    {"QacLaInternalIntVarSignature", "intExpr _intVar(...)", QacLaType::IntVar, 1, V|F|C|K|L, -1, 0, 99999},  // 6
    {"QacLaBoolVarSignature", "boolExpr boolVar(...)", QacLaType::IntVar, 2, V|F|S|C|K|L, -1, 0, 99999},  // 7
    {"QacLaInternalBoolVarSignature", "boolExpr _boolVar(...)", QacLaType::IntVar, 3, V|F|S|C|K|L, -1, 0, 99999},  // 8
    {"QacLaFloatVarSignature", "floatExpr floatVar(float min, float max)", QacLaType::FloatVar, 0, V|K|L, -1, 0, 99999},  // 9
    {"QacLaInternalFloatVarSignature", "floatExpr _floatVar(float min, float max)", QacLaType::FloatVar, 1, V|K|L, -1, 0, 99999},  // 10
    {"QacLaIntArraySignature", "intArray intArray[int,..]", QacLaType::IntArray, 0, C|K|L, -1, 0, 99999},  // 11
    {"QacLaFloatArraySignature", "floatArray floatArray[float,..]", QacLaType::FloatArray, 0, C|K|L, -1, 0, 99999},  // 12
    {"QacLaTupleSetSignature", "tupleSet tupleSet[intArray,..]", QacLaType::TupleSet, 0, C|N, -1, 0, 99999},  // 13
    {"QacLaBoolExprArraySignature", "boolExprArray boolExprArray[boolExpr,..]", QacLaType::ObjectArray, 0, V|C|K|L, -1, 0, 99999},  // 14
    {"QacLaIntExprArraySignature", "intExprArray intExprArray[intExpr,..]", QacLaType::ObjectArray, 0, V|C|K|L, -1, 0, 99999},  // 15
    {"QacLaFloatExprArraySignature", "floatExprArray floatExprArray[floatExpr,..]", QacLaType::ObjectArray, 0, V|C|K|L, -1, 0, 99999},  // 16
    {"QacLaIntVarSelectorArraySignature", "intVarSelectorArray intVarSelectorArray[intVarSelector,..]", QacLaType::ObjectArray, 37, V|C|N, -1, 0, 99999},  // 17
    {"QacLaIntValueSelectorArraySignature", "intValueSelectorArray intValueSelectorArray[intValueSelector,..]", QacLaType::ObjectArray, 33, V|C|N, -1, 0, 99999},  // 18
    {"QacLaPlus1Signature", "intExpr = intExpr + intExpr", QacLaType::Plus, 0, K|L, 4, 0, 99999},  // 19
    {"QacLaMinus1Signature", "intExpr = intExpr - intExpr", QacLaType::Minus, 0, K|L, 4, 0, 99999},  // 20
    {"QacLaUnaryMinus2Signature", "intExpr = - intExpr", QacLaType::UnaryMinus, 0, K|L, 1, 0, 99999},  // 21
    {"QacLaTimes1Signature", "intExpr = intExpr * intExpr", QacLaType::Times, 0, K|L, 3, 0, 99999},  // 22
    {"QacLaIntDivSignature", "intExpr = intExpr div intExpr", QacLaType::IntDiv, 0, K|L, 3, 0, 99999},  // 23
    {"QacLaModSignature", "intExpr = intExpr % intExpr", QacLaType::Mod, 0, K|L|P, 3, 0, 99999},  // 24
    {"QacLaPlus2Signature", "floatExpr = floatExpr + floatExpr", QacLaType::Plus, 0, K|L, 4, 0, 99999},  // 25
    {"QacLaMinus3Signature", "floatExpr = floatExpr - floatExpr", QacLaType::Minus, 0, K|L, 4, 0, 99999},  // 26
    {"QacLaUnaryMinus4Signature", "floatExpr = - floatExpr", QacLaType::UnaryMinus, 0, K|L, 1, 0, 99999},  // 27
    {"QacLaTimes2Signature", "floatExpr = floatExpr * floatExpr", QacLaType::Times, 0, K|L, 3, 0, 99999},  // 28
    {"QacLaFloatDivSignature", "floatExpr = floatExpr / floatExpr", QacLaType::FloatDiv, 0, K|L, 3, 0, 99999},  // 29
    {"QacLaPowerSignature", "floatExpr = floatExpr ^ floatExpr", QacLaType::Power, 0, K|L, 2, 0, 99999},  // 30
    {"QacLaEqual1Signature", "boolExpr = intExpr == intExpr", QacLaType::Equal, 0, S|K|L, 6, 0, 99999},  // 31
    {"QacLaEqual2Signature", "boolExpr = floatExpr == floatExpr", QacLaType::Equal, 0, S|K|L, 6, 0, 99999},  // 32
    {"QacLaDiff1Signature", "boolExpr = intExpr != intExpr", QacLaType::Diff, 0, S|K|L|P, 6, 0, 99999},  // 33
    {"QacLaDiff2Signature", "boolExpr = floatExpr != floatExpr", QacLaType::Diff, 0, S|K|L|P, 6, 0, 99999},  // 34
    {"QacLaGreaterOrEqual1Signature", "boolExpr = intExpr >= intExpr", QacLaType::GreaterOrEqual, 0, S|K|L, 5, 0, 99999},  // 35
    {"QacLaGreaterOrEqual2Signature", "boolExpr = floatExpr >= floatExpr", QacLaType::GreaterOrEqual, 0, S|K|L, 5, 0, 99999},  // 36
    {"QacLaLessOrEqual1Signature", "boolExpr = intExpr <= intExpr", QacLaType::LessOrEqual, 0, S|K|L, 5, 0, 99999},  // 37
    {"QacLaLessOrEqual2Signature", "boolExpr = floatExpr <= floatExpr", QacLaType::LessOrEqual, 0, S|K|L, 5, 0, 99999},  // 38
    {"QacLaGreater1Signature", "boolExpr = intExpr > intExpr", QacLaType::Greater, 0, S|K|L, 5, 0, 99999},  // 39
    {"QacLaGreater2Signature", "boolExpr = floatExpr > floatExpr", QacLaType::Greater, 0, S|K|L, 5, 0, 99999},  // 40
    {"QacLaLess1Signature", "boolExpr = intExpr < intExpr", QacLaType::Less, 0, S|K|L, 5, 0, 99999},  // 41
    {"QacLaLess2Signature", "boolExpr = floatExpr < floatExpr", QacLaType::Less, 0, S|K|L, 5, 0, 99999},  // 42
    {"QacLaOrSignature", "boolExpr = boolExpr || boolExpr", QacLaType::Or, 0, S|K|L|P, 8, 0, 99999},  // 43
    {"QacLaAndSignature", "boolExpr = boolExpr && boolExpr", QacLaType::And, 0, S|K|L|P, 7, 0, 99999},  // 44
    {"QacLaIfThenSignature", "boolExpr = boolExpr => boolExpr", QacLaType::IfThen, 0, S|K|P, 6, 0, 99999},  // 45
    {"QacLaNotSignature", "boolExpr = ! boolExpr", QacLaType::Not, 0, S|K|L|P, 1, 0, 99999},  // 46
    {"QacLaArrayAndSignature", "boolExpr and(boolExprArray a)", QacLaType::ArrayAnd, 0, S|K|L|P, -1, 0, 99999},  // 47
    {"QacLaArrayOrSignature", "boolExpr or(boolExprArray a)", QacLaType::ArrayOr, 0, S|K|L|P, -1, 0, 99999},  // 48
    {"QacLaAbs1Signature", "intExpr abs(intExpr x)", QacLaType::Abs, 0, K|L, -1, 0, 99999},  // 49
    {"QacLaSquare1Signature", "intExpr square(intExpr x)", QacLaType::Square, 0, K|L, -1, 0, 99999},  // 50
    {"QacLaMin1Signature", "intExpr min(intExpr x, intExpr y)", QacLaType::BinaryMin, 0, K|L, -1, 0, 99999},  // 51
    {"QacLaMax1Signature", "intExpr max(intExpr x, intExpr y)", QacLaType::BinaryMax, 0, K|L, -1, 0, 99999},  // 52
    {"QacLaMin2Signature", "intExpr min(intExprArray a)", QacLaType::Min, 0, K|L, -1, 0, 99999},  // 53
    {"QacLaMax2Signature", "intExpr max(intExprArray a)", QacLaType::Max, 0, K|L, -1, 0, 99999},  // 54
    {"QacLaSum1Signature", "intExpr sum(intExprArray x)", QacLaType::Sum, 0, K|L, -1, 0, 99999},  // 55
    {"QacLaScalProd1Signature", "intExpr scalProd(intArray x, intExprArray y)", QacLaType::ScalProd, 0, K|L, -1, 0, 99999},  // 56
    {"QacLaScalProd2Signature", "intExpr scalProd(intExprArray x, intArray y)", QacLaType::ScalProd, 0, N, -1, 0, 99999},  // 57
    {"QacLaScalProd3Signature", "intExpr scalProd(intExprArray x, intExprArray y)", QacLaType::GeneralScalProd, 0, K|L, -1, 0, 99999},  // 58
    {"QacLaCount1Signature", "intExpr count(intExprArray exprs, int value)", QacLaType::Count, 0, L|P, -1, 0, 99999},  // 59
    {"QacLaElement1Signature", "intExpr element(intArray array, intExpr subscript)", QacLaType::IntElement, 0, K|L|P, -1, 12630, 99999},  // 60
    {"QacLaElement2Signature", "intExpr element(intExprArray array, intExpr subscript)", QacLaType::ObjectElement, 0, K|L|P, -1, 12630, 99999},  // 61
    {"QacLaCountDifferentSignature", "intExpr countDifferent(intExprArray array)", QacLaType::CountDifferent, 0, L|P, -1, 0, 99999},  // 62
    {"QacLaInternalFloatToIntSignature", "intExpr _floatToInt(floatExpr x)", QacLaType::FloatToInt, 0, K|L|P, -1, 0, 99999},  // 63
    {"QacLaInternalCeilSignature", "intExpr _ceil(floatExpr)", QacLaType::Ceil, 0, K|L|P, -1, 0, 99999},  // 64
    {"QacLaInternalFloorSignature", "intExpr _floor(floatExpr)", QacLaType::Floor, 0, K|L|P, -1, 0, 99999},  // 65
    {"QacLaInternalSgnSignature", "intExpr _sgn(floatExpr)", QacLaType::Sgn, 0, K|L|P, -1, 0, 99999},  // 66
    {"QacLaInternalRoundSignature", "intExpr _round(floatExpr)", QacLaType::Round, 0, K|L|P, -1, 0, 99999},  // 67
    {"QacLaInternalTruncSignature", "intExpr _trunc(floatExpr)", QacLaType::Trunc, 0, K|L|P, -1, 0, 99999},  // 68
    {"QacLaInternalDistanceSignature", "intExpr _distance(intExpr, intExpr)", QacLaType::Distance, 0, L|P, -1, 0, 99999},  // 69
    {"QacLaInternalAsymDistanceSignature", "intExpr _asymDistance(intExpr, intExpr)", QacLaType::AsymDistance, 0, P, -1, 0, 99999},  // 70
    {"QacLaInternalShiftedElementSignature", "intExpr _shiftedElement(intArray array, intExpr subscript, int shift)", QacLaType::ShiftedIntElement, 0, P, -1, 0, 99999},  // 71
    {"QacLaInternalAffineSignature", "intExpr _affine(int coef, intExpr x, int offset)", QacLaType::Affine, 0, P, -1, 0, 99999},  // 72
    {"QacLaAbs2Signature", "floatExpr abs(floatExpr x)", QacLaType::Abs, 0, K|L, -1, 0, 99999},  // 73
    {"QacLaExponentSignature", "floatExpr exponent(floatExpr x)", QacLaType::Exponent, 0, K|L, -1, 0, 99999},  // 74
    {"QacLaLogSignature", "floatExpr log(floatExpr x)", QacLaType::Log, 0, K|L, -1, 0, 99999},  // 75
    {"QacLaSquare2Signature", "floatExpr square(floatExpr x)", QacLaType::Square, 0, K|L, -1, 0, 99999},  // 76
    {"QacLaMin3Signature", "floatExpr min(floatExpr x, floatExpr y)", QacLaType::BinaryMin, 0, K|L, -1, 0, 99999},  // 77
    {"QacLaMax3Signature", "floatExpr max(floatExpr x, floatExpr y)", QacLaType::BinaryMax, 0, K|L, -1, 0, 99999},  // 78
    {"QacLaMin4Signature", "floatExpr min(floatExprArray a)", QacLaType::Min, 0, K|L, -1, 0, 99999},  // 79
    {"QacLaMax4Signature", "floatExpr max(floatExprArray a)", QacLaType::Max, 0, K|L, -1, 0, 99999},  // 80
    {"QacLaInternalDistToIntSignature", "floatExpr _distToInt(floatExpr)", QacLaType::DistToInt, 0, K|L|P, -1, 0, 99999},  // 81
    {"QacLaInternalFractSignature", "floatExpr _fract(floatExpr)", QacLaType::Fract, 0, K|L|P, -1, 0, 99999},  // 82
    {"QacLaSum2Signature", "floatExpr sum(floatExprArray x)", QacLaType::Sum, 0, K|L, -1, 0, 99999},  // 83
    {"QacLaScalProd4Signature", "floatExpr scalProd(floatArray x, floatExprArray y)", QacLaType::ScalProd, 0, K|L, -1, 0, 99999},  // 84
    {"QacLaScalProd5Signature", "floatExpr scalProd(floatExprArray x, floatArray y)", QacLaType::ScalProd, 0, N, -1, 0, 99999},  // 85
    {"QacLaScalProd6Signature", "floatExpr scalProd(floatExprArray x, floatExprArray y)", QacLaType::GeneralScalProd, 0, K|L, -1, 0, 99999},  // 86
    {"QacLaElement3Signature", "floatExpr element(floatArray array, intExpr subscript)", QacLaType::FloatElement, 0, K|L|P, -1, 12630, 99999},  // 87
    {"QacLaStandardDeviationSignature", "floatExpr standardDeviation(intExprArray x, float meanLB = -inf, float meanUB = inf)", QacLaType::StandardDeviation, 0, P, -1, 0, 99999},  // 88
    {"QacLaSlopePiecewiseLinearSignature", "floatExpr slopePiecewiseLinear(floatExpr x, floatArray points, floatArray slopes, float refX, float refY)", QacLaType::SlopePiecewiseLinear, 0, P, -1, 0, 99999},  // 89
    {"QacLaCoordinatePiecewiseLinearSignature", "floatExpr coordinatePiecewiseLinear(floatExpr x, float firstSlope, floatArray points, floatArray values, float lastSlope)", QacLaType::CoordinatePiecewiseLinear, 0, P, -1, 0, 99999},  // 90
    {"QacLaInternalPiecewiseLinearSignature", "floatExpr _piecewiseLinear(floatExpr, segmentedFunction)", QacLaType::PiecewiseLinear, 0, P, -1, 0, 99999},  // 91
    {"QacLaInternalConditional1Signature", "intExpr _conditional(boolExpr, intExpr, intExpr)", QacLaType::Conditional, 0, P, -1, 0, 99999},  // 92
    {"QacLaInternalConditional2Signature", "floatExpr _conditional(boolExpr, floatExpr, floatExpr)", QacLaType::Conditional, 0, P, -1, 0, 99999},  // 93
    {"QacLaAllowedAssignments1Signature", "boolExpr allowedAssignments(intExpr expr, intArray values)", QacLaType::IntMember, 0, S|L|P, -1, 0, 99999},  // 94
    {"QacLaForbiddenAssignments1Signature", "boolExpr forbiddenAssignments(intExpr expr, intArray values)", QacLaType::NotMember, 0, S|L|P, -1, 0, 99999},  // 95
    {"QacLaAllowedAssignments2Signature", "boolExpr allowedAssignments(intExprArray exprs, tupleSet tuples)", QacLaType::AllowedAssignments, 0, S|P, -1, 0, 99999},  // 96
    {"QacLaForbiddenAssignments2Signature", "boolExpr forbiddenAssignments(intExprArray exprs, tupleSet tuples)", QacLaType::ForbiddenAssignments, 0, S|P, -1, 0, 99999},  // 97
    {"QacLaInverseSignature", "constraint inverse(intExprArray f, intExprArray invf)", QacLaType::Inverse, 0, S|N, -1, 0, 99999},  // 98
    {"QacLaInternalIndexOfSignature", "intExpr _indexOf(intExprArray exprs, int monitoredValue, int defaultValue)", QacLaType::IndexOf, 0, L|P, -1, 0, 99999},  // 99
    {"QacLaAllDiffSignature", "boolExpr allDiff(intExprArray x)", QacLaType::AllDiff, 0, S|P, -1, 12630, 99999},  // 100
    {"QacLaAllMinDistanceSignature", "boolExpr allMinDistance(intExprArray exprs, int distance)", QacLaType::AllMinDistance, 0, S|P, -1, 0, 99999},  // 101
    {"QacLaDistribute1Signature", "constraint distribute(intExprArray counts, intArray values, intExprArray exprs)", QacLaType::Distribute, 0, S|N, -1, 0, 99999},  // 102
    {"QacLaDistribute2Signature", "constraint distribute(intExprArray counts, intExprArray exprs)", QacLaType::Distribute, 0, S|N, -1, 0, 99999},  // 103
    {"QacLaPackSignature", "constraint pack(intExprArray load, intExprArray where, intArray size, intExpr used = null)", QacLaType::Pack, 0, S|N, -1, 0, 99999},  // 104
    {"QacLaLexicographicSignature", "boolExpr lexicographic(intExprArray x, intExprArray y)", QacLaType::Lexicographic, 0, S|P, -1, 0, 99999},  // 105
    {"QacLaStrictLexicographicSignature", "boolExpr strictLexicographic(intExprArray x, intExprArray y)", QacLaType::StrictLexicographic, 0, S|P, -1, 0, 99999},  // 106
    {"QacLaSequenceSignature", "constraint sequence(int min, int max, int width, intExprArray exprs, intArray values, intExprArray cards)", QacLaType::Sequence, 0, S|N, -1, 0, 99999},  // 107
    {"QacLaAbstractionSignature", "constraint abstraction(intExprArray y, intExprArray x, intArray values, int abstractValue)", QacLaType::Abstraction, 0, S|N, -1, 0, 99999},  // 108
    {"QacLaBoolAbstractionSignature", "constraint boolAbstraction(intExprArray y, intExprArray x, intArray values)", QacLaType::BoolAbstraction, 0, S|N, -1, 0, 99999},  // 109
    {"QacLaSpreadSignature", "constraint spread(intExprArray foo1, floatExpr foo2, floatExpr foo3)", QacLaType::Spread, 0, S|N, -1, 0, 99999},  // 110
    {"QacLaEqualOrEscapeSignature", "constraint equalOrEscape(intExpr foo1, intExpr foo2, int escapeValue)", QacLaType::EqualOrEscape, 0, S|N, -1, 0, 99999},  // 111
    {"QacLaStrongSignature", "constraint strong(intExprArray x)", QacLaType::Strong, 0, S|N, -1, 0, 99999},  // 112
    {"QacLaRangeSignature", "boolExpr range(floatExpr x, float lB, float uB)", QacLaType::Range, 0, S|L, -1, 0, 99999},  // 113
    {"QacLaSubCircuitSignature", "constraint subCircuit(intExprArray array)", QacLaType::SubCircuit, 0, S|N, -1, 0, 99999},  // 114
    {"QacLaCustomConstraintSignature", "boolExpr customConstraint(...)", QacLaType::CustomConstraint, 0, F|S|C|P, -1, 0, 99999},  // 115
    {"QacLaInternalEqAsymDistanceSignature", "constraint _eqAsymDistance(intExpr, intExpr, intExpr)", QacLaType::EqAsymDistance, 0, S|N, -1, 0, 99999},  // 116
    {"QacLaInternalMinDistanceSignature", "boolExpr _minDistance(intExpr, intExpr, int distance)", QacLaType::MinDistance, 0, S|L|P, -1, 0, 99999},  // 117
    {"QacLaInternalMaxDistanceSignature", "boolExpr _maxDistance(intExpr, intExpr, int distance)", QacLaType::MaxDistance, 0, S|L|P, -1, 0, 99999},  // 118
    {"QacLaInternalSubCircuitSignature", "constraint _subCircuit(intExprArray array)", QacLaType::SubCircuit, 0, S|N, -1, 0, 99999},  // 119
    {"QacLaInternalTableElementSignature", "constraint _tableElement(intExpr, intArray, intExpr)", QacLaType::TableElement, 0, S|N, -1, 0, 99999},  // 120
    {"QacLaInternalNotRangeSignature", "boolExpr _notRange(floatExpr, float lB, float uB)", QacLaType::NotRange, 0, S|L|P, -1, 0, 99999},  // 121
    {"QacLaInternalBinarySPEqualSignature", "constraint _binarySPEqual(intArray, intExprArray, int target)", QacLaType::BinarySPEqual, 0, S|N, -1, 0, 99999},  // 122
    {"QacLaMinimize1Signature", "objective minimize(floatExpr expr)", QacLaType::Objective, 1, V|K|L, -1, 0, 99999},  // 123
    {"QacLaMaximize1Signature", "objective maximize(floatExpr expr)", QacLaType::Objective, 0, V|K|L, -1, 0, 99999},  // 124
    {"QacLaMinimizeStaticLexSignature", "objective minimizeStaticLex(floatExprArray exprs)", QacLaType::Objective, 3, V|L, -1, 0, 99999},  // 125
    {"QacLaMaximizeStaticLexSignature", "objective maximizeStaticLex(floatExprArray exprs)", QacLaType::Objective, 2, V|L, -1, 0, 99999},  // 126
    {"QacLaMutableBoolExpr1Signature", "boolExpr mutableBoolExpr()", QacLaType::MutableExpr, 4, V|S|N, -1, 0, 99999},  // 127
    {"QacLaMutableBoolExpr2Signature", "boolExpr mutableBoolExpr(boolExpr expr)", QacLaType::MutableExpr, 4, V|S|N, -1, 0, 99999},  // 128
    {"QacLaMutableIntExpr1Signature", "intExpr mutableIntExpr()", QacLaType::MutableExpr, 3, V|N, -1, 0, 99999},  // 129
    {"QacLaMutableIntExpr2Signature", "intExpr mutableIntExpr(intExpr expr)", QacLaType::MutableExpr, 3, V|N, -1, 0, 99999},  // 130
    {"QacLaMutableFloatExpr1Signature", "floatExpr mutableFloatExpr()", QacLaType::MutableExpr, 6, V|N, -1, 0, 99999},  // 131
    {"QacLaMutableFloatExpr2Signature", "floatExpr mutableFloatExpr(floatExpr expr)", QacLaType::MutableExpr, 6, V|N, -1, 0, 99999},  // 132
    {"QacLaMutableCumulExpr1Signature", "cumulExpr mutableCumulExpr()", QacLaType::MutableExpr, 10, V|N, -1, 0, 99999},  // 133
    {"QacLaMutableCumulExpr2Signature", "cumulExpr mutableCumulExpr(cumulExpr expr)", QacLaType::MutableExpr, 10, V|N, -1, 0, 99999},  // 134
    {"QacLaInternalMinimizeDynamicLexSignature", "objective _minimizeDynamicLex(floatExprArray)", QacLaType::Objective, 5, V, -1, 0, 99999},  // 135
    {"QacLaInternalMaximizeDynamicLexSignature", "objective _maximizeDynamicLex(floatExprArray)", QacLaType::Objective, 4, V, -1, 0, 99999},  // 136
    {"QacLaBlackboxSignature", "blackbox blackbox(...)", QacLaType::Blackbox, 0, F|C|K|N, -1, 0, 99999},  // 137
    {"QacLaEvalSignature", "floatExpr eval(blackbox, int index)", QacLaType::BlackboxExpr, 0, K|P, -1, 0, 99999},  // 138
    {"QacLaExoticObjectSignature", "constraint exoticObject()", QacLaType::ExoticObject, 0, S|N, -1, 0, 99999},  // 139
    {"QacLaIntervalVarSignature", "intervalVar intervalVar(...)", QacLaType::IntervalVar, 0, F|C|K, -1, 0, 99999},  // 140
    {"QacLaStepFunctionSignature", "stepFunction stepFunction(...)", QacLaType::StepFunction, 0, F|C|K|N, -1, 0, 99999},  // 141
    {"QacLaSegmentedFunctionSignature", "segmentedFunction segmentedFunction(...)", QacLaType::SegmentedFunction, 0, F|C|K|N, -1, 0, 99999},  // 142
    {"QacLaTransitionMatrixSignature", "transitionMatrix transitionMatrix(...)", QacLaType::TransitionMatrix, 0, F|C|K|N, -1, 0, 99999},  // 143
    {"QacLaInternalIntervalArraySignature", "intervalArray _intervalArray(...)", QacLaType::IntervalArray, 0, F|C|K|N, -1, 0, 99999},  // 144
    {"QacLaIntervalVarArraySignature", "intervalVarArray intervalVarArray[intervalVar,..]", QacLaType::IntervalVarArray, 18, V|C|K, -1, 0, 99999},  // 145
    {"QacLaSequenceVarArraySignature", "sequenceVarArray sequenceVarArray[sequenceVar,..]", QacLaType::SequenceVarArray, 19, V|C|K, -1, 0, 99999},  // 146
    {"QacLaCumulExprArraySignature", "cumulExprArray cumulExprArray[cumulExpr,..]", QacLaType::ObjectArray, 28, V|C|K|N, -1, 0, 99999},  // 147
    {"QacLaPresenceOfSignature", "boolExpr presenceOf(intervalVar interval)", QacLaType::IntervalPresence, 0, K, -1, 0, 99999},  // 148
    {"QacLaStartOfSignature", "intExpr startOf(intervalVar interval, int absentValue = 0)", QacLaType::IntervalExpr, 0, V|K, -1, 0, 99999},  // 149
    {"QacLaEndOfSignature", "intExpr endOf(intervalVar interval, int absentValue = 0)", QacLaType::IntervalExpr, 1, V|K, -1, 0, 99999},  // 150
    {"QacLaSizeOfSignature", "intExpr sizeOf(intervalVar interval, int absentValue = 0)", QacLaType::IntervalExpr, 3, V|K, -1, 0, 99999},  // 151
    {"QacLaLengthOfSignature", "intExpr lengthOf(intervalVar interval, int absentValue = 0)", QacLaType::IntervalExpr, 2, V|K, -1, 0, 99999},  // 152
    {"QacLaOverlapLength1Signature", "intExpr overlapLength(intervalVar interval1, intervalVar interval2, int absentValue = 0)", QacLaType::OverlapLength, 1, V|P, -1, 0, 99999},  // 153
    {"QacLaOverlapLength2Signature", "intExpr overlapLength(intervalVar interval, sint start, sint end, int absentValue = 0)", QacLaType::OverlapLength, 0, V|P, -1, 0, 99999},  // 154
    {"QacLaStartEvalSignature", "floatExpr startEval(intervalVar interval, segmentedFunction function, float absentValue = 0)", QacLaType::IntervalEval, 0, V|K, -1, 0, 99999},  // 155
    {"QacLaEndEvalSignature", "floatExpr endEval(intervalVar interval, segmentedFunction function, float absentValue = 0)", QacLaType::IntervalEval, 1, V|K, -1, 0, 99999},  // 156
    {"QacLaSizeEvalSignature", "floatExpr sizeEval(intervalVar interval, segmentedFunction function, float absentValue = 0)", QacLaType::IntervalEval, 3, V|K, -1, 0, 99999},  // 157
    {"QacLaLengthEvalSignature", "floatExpr lengthEval(intervalVar interval, segmentedFunction function, float absentValue = 0)", QacLaType::IntervalEval, 2, V|K, -1, 0, 99999},  // 158
    {"QacLaInternalAlternativeExpr1Signature", "intExpr _alternativeExpr(intervalVar, intervalVarArray, intArray)", QacLaType::AlternativeExpr, 0, K, -1, 0, 99999},  // 159
    {"QacLaInternalAlternativeExpr2Signature", "floatExpr _alternativeExpr(intervalVar, intervalVarArray, floatArray)", QacLaType::AlternativeExpr, 0, K, -1, 0, 99999},  // 160
    {"QacLaInternalStartModuloSignature", "intExpr _startModulo(intervalVar, int modulo, int absentValue = 0)", QacLaType::IntervalModuloExpr, 0, V|K|P, -1, 0, 99999},  // 161
    {"QacLaInternalEndModuloSignature", "intExpr _endModulo(intervalVar, int modulo, int absentValue = 0)", QacLaType::IntervalModuloExpr, 1, V|K|P, -1, 0, 99999},  // 162
    {"QacLaInternalSizeModuloSignature", "intExpr _sizeModulo(intervalVar, int modulo, int absentValue = 0)", QacLaType::IntervalModuloExpr, 3, V|K|P, -1, 0, 99999},  // 163
    {"QacLaInternalLengthModuloSignature", "intExpr _lengthModulo(intervalVar, int modulo, int absentValue = 0)", QacLaType::IntervalModuloExpr, 2, V|K|P, -1, 0, 99999},  // 164
    {"QacLaAlternativeSignature", "constraint alternative(intervalVar interval, intervalVarArray array, intExpr cardinality = null)", QacLaType::Alternative, 0, K|N, -1, 0, 99999},  // 165
    {"QacLaSpanSignature", "constraint span(intervalVar interval, intervalVarArray array)", QacLaType::Span, 0, K|N, -1, 0, 99999},  // 166
    {"QacLaSynchronizeSignature", "constraint synchronize(intervalVar interval, intervalVarArray array)", QacLaType::Synchronize, 0, K|N, -1, 0, 99999},  // 167
    {"QacLaEndBeforeEndSignature", "constraint endBeforeEnd(intervalVar predecessor, intervalVar successor, intExpr minDelay = null)", QacLaType::Precedence, 0, V|K, -1, 0, 99999},  // 168
    {"QacLaEndBeforeStartSignature", "constraint endBeforeStart(intervalVar predecessor, intervalVar successor, intExpr minDelay = null)", QacLaType::Precedence, 4, V|K, -1, 0, 99999},  // 169
    {"QacLaEndAtEndSignature", "constraint endAtEnd(intervalVar a, intervalVar b, intExpr delay = null)", QacLaType::Precedence, 2, V|K, -1, 0, 99999},  // 170
    {"QacLaEndAtStartSignature", "constraint endAtStart(intervalVar a, intervalVar b, intExpr delay = null)", QacLaType::Precedence, 6, V|K, -1, 0, 99999},  // 171
    {"QacLaStartBeforeEndSignature", "constraint startBeforeEnd(intervalVar predecessor, intervalVar successor, intExpr minDelay = null)", QacLaType::Precedence, 1, V|K, -1, 0, 99999},  // 172
    {"QacLaStartBeforeStartSignature", "constraint startBeforeStart(intervalVar predecessor, intervalVar successor, intExpr minDelay = null)", QacLaType::Precedence, 5, V|K, -1, 0, 99999},  // 173
    {"QacLaStartAtEndSignature", "constraint startAtEnd(intervalVar a, intervalVar b, intExpr delay = null)", QacLaType::Precedence, 3, V|K, -1, 0, 99999},  // 174
    {"QacLaStartAtStartSignature", "constraint startAtStart(intervalVar a, intervalVar b, intExpr delay = null)", QacLaType::Precedence, 7, V|K, -1, 0, 99999},  // 175
    {"QacLaForbidStartSignature", "constraint forbidStart(intervalVar interval, stepFunction function)", QacLaType::ForbidTimes, 0, V|N, -1, 0, 99999},  // 176
    {"QacLaForbidEndSignature", "constraint forbidEnd(intervalVar interval, stepFunction function)", QacLaType::ForbidTimes, 1, V|N, -1, 0, 99999},  // 177
    {"QacLaForbidExtentSignature", "constraint forbidExtent(intervalVar interval, stepFunction function)", QacLaType::ForbidTimes, 2, V|N, -1, 0, 99999},  // 178
    {"QacLaInternalForbidStartSignature", "constraint _forbidStart(intervalVar, intervalArray)", QacLaType::ForbidTimes, 0, V|K|N, -1, 0, 99999},  // 179
    {"QacLaInternalForbidEndSignature", "constraint _forbidEnd(intervalVar, intervalArray)", QacLaType::ForbidTimes, 1, V|K|N, -1, 0, 99999},  // 180
    {"QacLaInternalForbidExtentSignature", "constraint _forbidExtent(intervalVar, intervalArray)", QacLaType::ForbidTimes, 2, V|K|N, -1, 0, 99999},  // 181
    {"QacLaIsomorphism1Signature", "constraint isomorphism(intervalVarArray array1, intervalVarArray array2, intExprArray map = null, int absentValue = 0)", QacLaType::IntervalMapConstraint, 1, V|N, -1, 0, 99999},  // 182
    {"QacLaInternalMultiSpanSignature", "constraint _multiSpan(intervalVarArray, intervalVarArray, intExprArray = null, int defaultValue = 0)", QacLaType::IntervalMapConstraint, 0, V|N, -1, 0, 99999},  // 183
    {"QacLaInternalImpliesSignature", "constraint _implies(intervalVar, intervalVar)", QacLaType::ItvImplication, 0, V|K|N, -1, 0, 99999},  // 184
    {"QacLaInternalImpliesNotSignature", "constraint _impliesNot(intervalVar, intervalVar)", QacLaType::ItvImplication, 1, V|K|N, -1, 0, 99999},  // 185
    {"QacLaInternalEquivalenceSignature", "constraint _equivalence(intervalVar, intervalVar)", QacLaType::ItvImplication, 2, V|K|N, -1, 0, 99999},  // 186
    {"QacLaInternalOppositeSignature", "constraint _opposite(intervalVar, intervalVar)", QacLaType::ItvImplication, 3, V|K|N, -1, 0, 99999},  // 187
    {"QacLaInternalOrSignature", "constraint _or(intervalVar, intervalVar)", QacLaType::ItvImplication, 4, V|K|N, -1, 0, 99999},  // 188
    {"QacLaInternalChoiceSignature", "constraint _choice(intervalVar, intExpr, intervalVarArray, int absentValue = -1)", QacLaType::Choice, 0, N, -1, 0, 99999},  // 189
    {"QacLaInternalSameIntervalDomainSignature", "constraint _sameIntervalDomain(intervalVar, intervalVar)", QacLaType::SameItvDomain, 0, N, -1, 0, 99999},  // 190
    {"QacLaInternalSameCumulAtomSignature", "constraint _sameCumulAtom(cumulAtom, cumulAtom)", QacLaType::SameCumulAtom, 0, N, -1, 0, 99999},  // 191
    {"QacLaSequenceVarSignature", "sequenceVar sequenceVar(intervalVarArray intervals, intArray types = null)", QacLaType::SequenceVar, 0, K|N, -1, 0, 99999},  // 192
    {"QacLaTypeOfNextSignature", "intExpr typeOfNext(sequenceVar sequence, intervalVar interval, int lastValue = 0, int absentValue = 0)", QacLaType::SequenceExpr, 0, V|P, -1, 0, 99999},  // 193
    {"QacLaStartOfNextSignature", "intExpr startOfNext(sequenceVar sequence, intervalVar interval, int lastValue = 0, int absentValue = 0)", QacLaType::SequenceExpr, 1, V|P, -1, 0, 99999},  // 194
    {"QacLaEndOfNextSignature", "intExpr endOfNext(sequenceVar sequence, intervalVar interval, int lastValue = 0, int absentValue = 0)", QacLaType::SequenceExpr, 2, V|P, -1, 0, 99999},  // 195
    {"QacLaSizeOfNextSignature", "intExpr sizeOfNext(sequenceVar sequence, intervalVar interval, int lastValue = 0, int absentValue = 0)", QacLaType::SequenceExpr, 3, V|P, -1, 0, 99999},  // 196
    {"QacLaLengthOfNextSignature", "intExpr lengthOfNext(sequenceVar sequence, intervalVar interval, int lastValue = 0, int absentValue = 0)", QacLaType::SequenceExpr, 4, V|P, -1, 0, 99999},  // 197
    {"QacLaTypeOfPrevSignature", "intExpr typeOfPrev(sequenceVar sequence, intervalVar interval, int firstValue = 0, int absentValue = 0)", QacLaType::SequenceExpr, 5, V|P, -1, 0, 99999},  // 198
    {"QacLaStartOfPrevSignature", "intExpr startOfPrev(sequenceVar sequence, intervalVar interval, int firstValue = 0, int absentValue = 0)", QacLaType::SequenceExpr, 6, V|P, -1, 0, 99999},  // 199
    {"QacLaEndOfPrevSignature", "intExpr endOfPrev(sequenceVar sequence, intervalVar interval, int firstValue = 0, int absentValue = 0)", QacLaType::SequenceExpr, 7, V|P, -1, 0, 99999},  // 200
    {"QacLaSizeOfPrevSignature", "intExpr sizeOfPrev(sequenceVar sequence, intervalVar interval, int firstValue = 0, int absentValue = 0)", QacLaType::SequenceExpr, 8, V|P, -1, 0, 99999},  // 201
    {"QacLaLengthOfPrevSignature", "intExpr lengthOfPrev(sequenceVar sequence, intervalVar interval, int firstValue = 0, int absentValue = 0)", QacLaType::SequenceExpr, 9, V|P, -1, 0, 99999},  // 202
    {"QacLaNoOverlap1Signature", "constraint noOverlap(sequenceVar sequence, transitionMatrix distanceMatrix = null, bit isDirect = 0)", QacLaType::NoOverlap, 0, K|N, -1, 0, 99999},  // 203
    {"QacLaNoOverlap2Signature", "constraint noOverlap(intervalVarArray intervals)", QacLaType::NoOverlap, 0, S|N, -1, 0, 99999},  // 204
    {"QacLaInternalNoOverlapSignature", "constraint _noOverlap(sequenceVar, transitionMatrix, transitionMatrix)", QacLaType::NoOverlap, 0, K|N, -1, 0, 99999},  // 205
    {"QacLaFirstSignature", "constraint first(sequenceVar sequence, intervalVar interval)", QacLaType::SequenceFirstLast, 1, V|K|N, -1, 0, 99999},  // 206
    {"QacLaLastSignature", "constraint last(sequenceVar sequence, intervalVar interval)", QacLaType::SequenceFirstLast, 0, V|K|N, -1, 0, 99999},  // 207
    {"QacLaPreviousSignature", "constraint previous(sequenceVar sequence, intervalVar interval1, intervalVar interval2)", QacLaType::SequencePrec, 1, V|K|N, -1, 0, 99999},  // 208
    {"QacLaBeforeSignature", "constraint before(sequenceVar sequence, intervalVar interval1, intervalVar interval2)", QacLaType::SequencePrec, 0, V|K|N, -1, 0, 99999},  // 209
    {"QacLaSameSequence1Signature", "constraint sameSequence(sequenceVar seq1, sequenceVar seq2)", QacLaType::SameSequence, 1, V|N, -1, 0, 99999},  // 210
    {"QacLaSameSequence2Signature", "constraint sameSequence(sequenceVar seq1, sequenceVar seq2, intervalVarArray array1, intervalVarArray array2)", QacLaType::SameSequence, 1, V|N, -1, 0, 99999},  // 211
    {"QacLaSameCommonSubsequence1Signature", "constraint sameCommonSubsequence(sequenceVar seq1, sequenceVar seq2)", QacLaType::SameSequence, 0, V|N, -1, 0, 99999},  // 212
    {"QacLaSameCommonSubsequence2Signature", "constraint sameCommonSubsequence(sequenceVar seq1, sequenceVar seq2, intervalVarArray array1, intervalVarArray array2)", QacLaType::SameSequence, 0, V|N, -1, 0, 99999},  // 213
    {"QacLaPulse1Signature", "cumulAtom pulse(sint start, sint end, uint height)", QacLaType::ConstCumulAtom, 1, V|N, -1, 0, 99999},  // 214
    {"QacLaStepAtSignature", "cumulAtom stepAt(sint time, uint height)", QacLaType::ConstCumulAtom, 0, V|N, -1, 0, 99999},  // 215
    {"QacLaPulse2Signature", "cumulAtom pulse(intervalVar interval, uint heightMin)", QacLaType::VarCumulAtom, 1, V|K|N, -1, 0, 99999},  // 216
    {"QacLaPulse3Signature", "cumulAtom pulse(intervalVar interval, uint heightMin, uint heightMax)", QacLaType::VarCumulAtom, 0, V|K|N, -1, 0, 99999},  // 217
    {"QacLaStepAtStart1Signature", "cumulAtom stepAtStart(intervalVar interval, uint heightMin)", QacLaType::VarCumulAtom, 3, V|K|N, -1, 0, 99999},  // 218
    {"QacLaStepAtStart2Signature", "cumulAtom stepAtStart(intervalVar interval, uint heightMin, uint heightMax)", QacLaType::VarCumulAtom, 2, V|K|N, -1, 0, 99999},  // 219
    {"QacLaStepAtEnd1Signature", "cumulAtom stepAtEnd(intervalVar interval, uint heightMin)", QacLaType::VarCumulAtom, 5, V|K|N, -1, 0, 99999},  // 220
    {"QacLaStepAtEnd2Signature", "cumulAtom stepAtEnd(intervalVar interval, uint heightMin, uint heightMax)", QacLaType::VarCumulAtom, 4, V|K|N, -1, 0, 99999},  // 221
    {"QacLaPlus3Signature", "cumulExpr = cumulExpr + cumulExpr", QacLaType::Plus, 0, N, 4, 0, 99999},  // 222
    {"QacLaMinus5Signature", "cumulExpr = cumulExpr - cumulExpr", QacLaType::Minus, 0, N, 4, 0, 99999},  // 223
    {"QacLaUnaryMinus6Signature", "cumulExpr = - cumulExpr", QacLaType::UnaryMinus, 0, N, 1, 0, 99999},  // 224
    {"QacLaSum3Signature", "cumulExpr sum(cumulExprArray x)", QacLaType::Sum, 0, N, -1, 0, 99999},  // 225
    {"QacLaInternalCumulFunctionSignature", "cumulFunction _cumulFunction(cumulExprArray, cumulExprArray)", QacLaType::CumulFunction, 0, K|N, -1, 0, 99999},  // 226
    {"QacLaHeightAtStartSignature", "intExpr heightAtStart(intervalVar interval, cumulExpr function, int absentValue = 0)", QacLaType::CumulHeight, 1, V|P, -1, 0, 99999},  // 227
    {"QacLaHeightAtEndSignature", "intExpr heightAtEnd(intervalVar interval, cumulExpr function, int absentValue = 0)", QacLaType::CumulHeight, 0, V|P, -1, 0, 99999},  // 228
    {"QacLaInternalMinSignature", "intExpr _min(cumulExpr, sint start, sint end)", QacLaType::CumulMinMax, 1, V|N, -1, 0, 99999},  // 229
    {"QacLaInternalMaxSignature", "intExpr _max(cumulExpr, sint start, sint end)", QacLaType::CumulMinMax, 0, V|N, -1, 0, 99999},  // 230
    {"QacLaAlwaysIn1Signature", "constraint alwaysIn(cumulExpr function, intervalVar interval, uint min, uint max)", QacLaType::CumulAlwaysIn, 0, N, -1, 0, 99999},  // 231
    {"QacLaAlwaysIn2Signature", "constraint alwaysIn(cumulExpr function, sint start, sint end, uint min, uint max)", QacLaType::CumulAlwaysIn, 0, V|K|N, -1, 0, 99999},  // 232
    {"QacLaGreaterOrEqual3Signature", "constraint = uint >= cumulExpr", QacLaType::CumulAlwaysIn, 1, V|K|N, 5, 0, 99999},  // 233
    {"QacLaLessOrEqual3Signature", "constraint = cumulExpr <= uint", QacLaType::CumulAlwaysIn, 2, V|K|N, 5, 0, 99999},  // 234
    {"QacLaGreaterOrEqual4Signature", "constraint = cumulExpr >= uint", QacLaType::CumulAlwaysIn, 3, V|K|N, 5, 0, 99999},  // 235
    {"QacLaLessOrEqual4Signature", "constraint = uint <= cumulExpr", QacLaType::CumulAlwaysIn, 4, V|K|N, 5, 0, 99999},  // 236
    {"QacLaCumulRangeSignature", "constraint cumulRange(cumulExpr function, intExpr min, intExpr max)", QacLaType::CumulRange, 0, V|N, -1, 0, 99999},  // 237
    {"QacLaLessOrEqual5Signature", "constraint = cumulExpr <= intExpr", QacLaType::CumulRange, 1, V|N, 5, 0, 99999},  // 238
    {"QacLaGreaterOrEqual5Signature", "constraint = cumulExpr >= intExpr", QacLaType::CumulRange, 2, V|N, 5, 0, 99999},  // 239
    {"QacLaGreaterOrEqual6Signature", "constraint = intExpr >= cumulExpr", QacLaType::CumulRange, 1, V|S|N, 5, 0, 99999},  // 240
    {"QacLaLessOrEqual6Signature", "constraint = intExpr <= cumulExpr", QacLaType::CumulRange, 2, V|S|N, 5, 0, 99999},  // 241
    {"QacLaStateFunctionSignature", "stateFunction stateFunction(transitionMatrix distanceMatrix = null)", QacLaType::StateFunction, 0, K|N, -1, 0, 99999},  // 242
    {"QacLaAlwaysNoState1Signature", "constraint alwaysNoState(stateFunction function, intervalVar interval)", QacLaType::StateCondition, 0, V|K|N, -1, 0, 99999},  // 243
    {"QacLaAlwaysNoState2Signature", "constraint alwaysNoState(stateFunction function, sint start, sint end)", QacLaType::StateCondition, 1, V|K|N, -1, 0, 99999},  // 244
    {"QacLaAlwaysIn3Signature", "constraint alwaysIn(stateFunction function, intervalVar interval, uint min, uint max)", QacLaType::StateCondition, 2, V|K|N, -1, 0, 99999},  // 245
    {"QacLaAlwaysIn4Signature", "constraint alwaysIn(stateFunction function, sint start, sint end, uint min, uint max)", QacLaType::StateCondition, 3, V|K|N, -1, 0, 99999},  // 246
    {"QacLaAlwaysConstant1Signature", "constraint alwaysConstant(stateFunction function, intervalVar interval, bit isStartAligned = 0, bit isEndAligned = 0)", QacLaType::StateCondition, 4, V|K|N, -1, 0, 99999},  // 247
    {"QacLaAlwaysConstant2Signature", "constraint alwaysConstant(stateFunction function, sint start, sint end, bit isStartAligned = 0, bit isEndAligned = 0)", QacLaType::StateCondition, 5, V|K|N, -1, 0, 99999},  // 248
    {"QacLaAlwaysEqual1Signature", "constraint alwaysEqual(stateFunction function, intervalVar interval, uint min, bit isStartAligned = 0, bit isEndAligned = 0)", QacLaType::StateCondition, 6, V|K|N, -1, 0, 99999},  // 249
    {"QacLaAlwaysEqual2Signature", "constraint alwaysEqual(stateFunction function, sint start, sint end, uint min, bit isStartAligned = 0, bit isEndAligned = 0)", QacLaType::StateCondition, 7, V|K|N, -1, 0, 99999},  // 250
    {"QacLaInternalStateCondition1Signature", "constraint _stateCondition(stateFunction, intervalVar, bit hasMinMax, bit hasAlignment, uint min, uint max, bit isStartAligned = 0, bit isEndAligned = 0)", QacLaType::StateCondition, 8, V|N, -1, 0, 99999},  // 251
    {"QacLaInternalStateCondition2Signature", "constraint _stateCondition(stateFunction, sint start, sint end, bit hasMinMax, bit hasAlignment, uint min, uint max, bit isStartAligned = 0, bit isEndAligned = 0)", QacLaType::StateCondition, 9, V|N, -1, 0, 99999},  // 252
    {"QacLaInternalAllEqualSignature", "constraint _allEqual(intExprArray x)", QacLaType::AllEqual, 0, S|N, -1, 0, 99999},  // 253
    {"QacLaInternalClause1Signature", "constraint _clause(intArray signArray, intExprArray varArray)", QacLaType::Clause, 0, S, -1, 0, 99999},  // 254
    {"QacLaInternalClause2Signature", "constraint _clause(intExprArray varArray)", QacLaType::Clause, 0, S, -1, 0, 99999},  // 255
    {"QacLaInternalLinear01LeqSignature", "constraint _linear01Leq(floatArray coefArray, intExprArray varArray, float rhsConstant)", QacLaType::Linear01Leq, 0, S, -1, 0, 99999},  // 256
    {"QacLaInternalMixedLinear01LeqSignature", "constraint _mixedLinear01Leq(floatArray boolCoefArray, intExprArray boolVarArray, float rhsCoef, floatExpr rhsVar, float rhsConstant)", QacLaType::MixedLinear01Leq, 0, S, -1, 0, 99999},  // 257
    {"QacLaInternalTwoVarLeqSignature", "constraint _twoVarLeq(int leftCoef, intExpr leftVar, int leftConstant, int rightCoef, intExpr rightVar)", QacLaType::TwoVarLeq, 0, S, -1, 0, 99999},  // 258
    {"QacLaDomainSizeSignature", "intVarEval domainSize()", QacLaType::IntVarEval, 1, V|N, -1, 0, 99999},  // 259
    {"QacLaDomainMaxSignature", "intVarEval domainMax()", QacLaType::IntVarEval, 3, V|N, -1, 0, 99999},  // 260
    {"QacLaDomainMinSignature", "intVarEval domainMin()", QacLaType::IntVarEval, 2, V|N, -1, 0, 99999},  // 261
    {"QacLaVarImpactSignature", "intVarEval varImpact()", QacLaType::IntVarEval, 4, V|N, -1, 0, 99999},  // 262
    {"QacLaVarSuccessRateSignature", "intVarEval varSuccessRate()", QacLaType::IntVarEval, 5, V|N, -1, 0, 99999},  // 263
    {"QacLaImpactOfLastBranchSignature", "intVarEval impactOfLastBranch()", QacLaType::IntVarEval, 8, V|N, -1, 0, 99999},  // 264
    {"QacLaVarIndexSignature", "intVarEval varIndex(intExprArray x, float defaultEval = -1)", QacLaType::VarIndex, 0, N, -1, 0, 99999},  // 265
    {"QacLaVarLocalImpactSignature", "intVarEval varLocalImpact(int effort = -1)", QacLaType::VarLocalImpact, 0, N, -1, 0, 99999},  // 266
    {"QacLaExplicitVarEvalSignature", "intVarEval explicitVarEval(intExprArray x, floatArray evalArray, float defaultEval = 0)", QacLaType::ExplicitVarEval, 0, N, -1, 0, 99999},  // 267
    {"QacLaInternalVarLowerObjVariationSignature", "intVarEval _varLowerObjVariation()", QacLaType::IntVarEval, 6, V|N, -1, 0, 99999},  // 268
    {"QacLaInternalVarUpperObjVariationSignature", "intVarEval _varUpperObjVariation()", QacLaType::IntVarEval, 7, V|N, -1, 0, 99999},  // 269
    {"QacLaInternalRegretOnMinSignature", "intVarEval _regretOnMin()", QacLaType::IntVarEval, 13, V|N, -1, 0, 99999},  // 270
    {"QacLaInternalRegretOnMaxSignature", "intVarEval _regretOnMax()", QacLaType::IntVarEval, 14, V|N, -1, 0, 99999},  // 271
    {"QacLaInternalValuePruningSignature", "intVarEval _valuePruning()", QacLaType::IntVarEval, 9, V|N, -1, 0, 99999},  // 272
    {"QacLaInternalBoundPruningSignature", "intVarEval _boundPruning()", QacLaType::IntVarEval, 10, V|N, -1, 0, 99999},  // 273
    {"QacLaInternalDegreeSignature", "intVarEval _degree()", QacLaType::IntVarEval, 11, V|N, -1, 0, 99999},  // 274
    {"QacLaInternalSizeOverDegreeSignature", "intVarEval _sizeOverDegree()", QacLaType::IntVarEval, 12, V|N, -1, 0, 99999},  // 275
    {"QacLaInternalDichotomySignature", "intVarEval _dichotomy()", QacLaType::IntVarEval, 15, V|N, -1, 0, 99999},  // 276
    {"QacLaInternalMaxSizeVarEvaluatorSignature", "intVarEval _maxSizeVarEvaluator()", QacLaType::IntVarEval, 16, V|N, -1, 0, 99999},  // 277
    {"QacLaInternalRandomVarSignature", "intVarEval _randomVar()", QacLaType::IntVarEval, 17, V|N, -1, 0, 99999},  // 278
    {"QacLaInternalVarIndexSignature", "intVarEval _varIndex(float defaultEval = -1)", QacLaType::VarIndex, 0, N, -1, 0, 99999},  // 279
    {"QacLaInternalExplicitVarEvalSignature", "intVarEval _explicitVarEval(floatArray, float defaultEval = 0)", QacLaType::ExplicitVarEval, 0, N, -1, 0, 99999},  // 280
    {"QacLaValueSignature", "intValueEval value()", QacLaType::IntValueEval, 0, V|N, -1, 0, 99999},  // 281
    {"QacLaValueImpactSignature", "intValueEval valueImpact()", QacLaType::IntValueEval, 1, V|N, -1, 0, 99999},  // 282
    {"QacLaValueSuccessRateSignature", "intValueEval valueSuccessRate()", QacLaType::IntValueEval, 2, V|N, -1, 0, 99999},  // 283
    {"QacLaValueIndexSignature", "intValueEval valueIndex(intArray valueEval, float defaultEval = -1)", QacLaType::ValueIndex, 0, N, -1, 0, 99999},  // 284
    {"QacLaExplicitValueEvalSignature", "intValueEval explicitValueEval(intArray valueArray, floatArray evalArray, float defaultEval = 0)", QacLaType::ExplicitValueEval, 0, N, -1, 0, 99999},  // 285
    {"QacLaInternalValueLowerObjVariationSignature", "intValueEval _valueLowerObjVariation()", QacLaType::IntValueEval, 3, V|N, -1, 0, 99999},  // 286
    {"QacLaInternalValueUpperObjVariationSignature", "intValueEval _valueUpperObjVariation()", QacLaType::IntValueEval, 4, V|N, -1, 0, 99999},  // 287
    {"QacLaInternalValueLocalImpactSignature", "intValueEval _valueLocalImpact()", QacLaType::IntValueEval, 5, V|N, -1, 0, 99999},  // 288
    {"QacLaInternalRandomValueSignature", "intValueEval _randomValue()", QacLaType::IntValueEval, 6, V|N, -1, 0, 99999},  // 289
    {"QacLaSelectSmallest1Signature", "intVarSelector selectSmallest(float tolerance, intVarEval eval)", QacLaType::SelectSmallest, 2, V|N, -1, 0, 99999},  // 290
    {"QacLaSelectSmallest2Signature", "intVarSelector selectSmallest(intVarEval eval, float tolerance = 0)", QacLaType::SelectSmallest, 0, V|N, -1, 0, 99999},  // 291
    {"QacLaSelectLargest1Signature", "intVarSelector selectLargest(float tolerance, intVarEval eval)", QacLaType::SelectLargest, 2, V|N, -1, 0, 99999},  // 292
    {"QacLaSelectLargest2Signature", "intVarSelector selectLargest(intVarEval eval, float tolerance = 0)", QacLaType::SelectLargest, 0, V|N, -1, 0, 99999},  // 293
    {"QacLaSelectRandomVarSignature", "intVarSelector selectRandomVar()", QacLaType::SelectRandomVar, 0, N, -1, 0, 99999},  // 294
    {"QacLaSelectSmallest3Signature", "intValueSelector selectSmallest(float tolerance, intValueEval eval)", QacLaType::SelectSmallest, 2, V|N, -1, 0, 99999},  // 295
    {"QacLaSelectSmallest4Signature", "intValueSelector selectSmallest(intValueEval eval, float tolerance = 0)", QacLaType::SelectSmallest, 0, V|N, -1, 0, 99999},  // 296
    {"QacLaSelectLargest3Signature", "intValueSelector selectLargest(float tolerance, intValueEval eval)", QacLaType::SelectLargest, 2, V|N, -1, 0, 99999},  // 297
    {"QacLaSelectLargest4Signature", "intValueSelector selectLargest(intValueEval eval, float tolerance = 0)", QacLaType::SelectLargest, 0, V|N, -1, 0, 99999},  // 298
    {"QacLaSelectRandomValueSignature", "intValueSelector selectRandomValue()", QacLaType::SelectRandomValue, 0, N, -1, 0, 99999},  // 299
    {"QacLaSearchPhase1Signature", "searchPhase searchPhase(intExprArray variables)", QacLaType::SearchPhase, 0, V|N, -1, 0, 99999},  // 300
    {"QacLaSearchPhase2Signature", "searchPhase searchPhase(intVarChooser variableChooser, intValueChooser valueChooser)", QacLaType::SearchPhase, 0, V|N, -1, 0, 99999},  // 301
    {"QacLaSearchPhase3Signature", "searchPhase searchPhase(intExprArray variables, intVarChooser variableChooser, intValueChooser valueChooser)", QacLaType::SearchPhase, 0, V|N, -1, 0, 99999},  // 302
    {"QacLaSearchPhase4Signature", "searchPhase searchPhase(intervalVarArray variables)", QacLaType::SearchPhase, 1, V|N, -1, 0, 99999},  // 303
    {"QacLaSearchPhase5Signature", "searchPhase searchPhase(sequenceVarArray variables)", QacLaType::SearchPhase, 2, V|N, -1, 0, 99999},  // 304
    {"QacLaCustomVarEvalSignature", "intVarEval customVarEval(...)", QacLaType::CustomVarEval, 0, F|C|N, -1, 0, 99999},  // 305
    {"QacLaCustomValueEvalSignature", "intValueEval customValueEval(...)", QacLaType::CustomValueEval, 0, F|C|N, -1, 0, 99999},  // 306
    {"QacLaCustomVarChooserSignature", "intVarChooser customVarChooser(...)", QacLaType::CustomVarChooser, 0, F|C|N, -1, 0, 99999},  // 307
    {"QacLaCustomValueChooserSignature", "intValueChooser customValueChooser(...)", QacLaType::CustomValueChooser, 0, F|C|N, -1, 0, 99999},  // 308
    {"QacLaInternalEqMarkerSignature", "annotation _eqMarker(...)", QacLaType::EqMarker, 0, F|C|N, -1, 0, 99999},  // 309
    {"QacLaInternalCumulAtomArraySignature", "cumulExprArray _cumulAtomArray[cumulExpr,..]", QacLaType::ObjectArray, 28, V|C|N, -1, 0, 99999},  // 310
    {"QacLaAlldiffSignature", "constraint alldiff(intExprArray x)", QacLaType::AllDiff, 0, S|N, -1, 0, 99999},  // 311
    {"QacLaElement4Signature", "intExpr element(intExpr subscript, intArray array)", QacLaType::IntElement, 0, N, -1, 0, 99999},  // 312
    {"QacLaElement5Signature", "intExpr element(intExpr subscript, intExprArray array)", QacLaType::ObjectElement, 0, N, -1, 0, 99999},  // 313
    {"QacLaElement6Signature", "floatExpr element(intExpr subscript, floatArray array)", QacLaType::FloatElement, 0, N, -1, 0, 99999},  // 314
    {"QacLaMinimize2Signature", "objective minimize(floatExprArray)", QacLaType::Objective, 1, V|N, -1, 0, 12609},  // 315
    {"QacLaMaximize2Signature", "objective maximize(floatExprArray)", QacLaType::Objective, 0, V|N, -1, 0, 12609},  // 316
    {"QacLaInternalMinimizeSignature", "objective _minimize(floatExprArray)", QacLaType::Objective, 1, V|N, -1, 0, 12619},  // 317
    {"QacLaInternalMaximizeSignature", "objective _maximize(floatExprArray)", QacLaType::Objective, 0, V|N, -1, 0, 12619},  // 318
    {"QacLaPhase1Signature", "searchPhase phase(intExprArray)", QacLaType::SearchPhase, 0, V|N, -1, 0, 12599},  // 319
    {"QacLaPhase2Signature", "searchPhase phase(intervalVarArray)", QacLaType::SearchPhase, 1, V|N, -1, 0, 12599},  // 320
    {"QacLaUpcaseStrongConstraintSignature", "constraint StrongConstraint(intExprArray)", QacLaType::Strong, 0, S|N, -1, 0, 12599},  // 321
    {"QacLaCount2Signature", "intExpr count(int value, intExprArray)", QacLaType::Count, 0, L|N, -1, 0, 12609},  // 322
    {"QacLaNextSignature", "constraint next(sequenceVar, intervalVar, intervalVar)", QacLaType::SequencePrec, 1, V|S|N, -1, 0, 12609},  // 323
    {"QacLaSameSequence3Signature", "constraint sameSequence(sequenceVar, sequenceVar, bit isComplete)", QacLaType::SameSequence, 0, S|N, -1, 0, 12609},  // 324
    {"QacLaSameCommonSubSequenceSignature", "constraint sameCommonSubSequence(sequenceVar, sequenceVar, intervalVarArray, intervalVarArray, bit isComplete)", QacLaType::SameSequence, 0, S|N, -1, 0, 12609},  // 325
    {"QacLaIsomorphism2Signature", "constraint isomorphism(intervalVarArray, intervalVarArray, int defaultValue = 0, intExprArray = null)", QacLaType::IntervalMapConstraint, 1, V|S|N, -1, 0, 12609},  // 326
    {"QacLaMemberSignature", "boolExpr member(intExpr, intArray)", QacLaType::IntMember, 0, S|L|N, -1, 0, 12609},  // 327
    {"QacLaNotMemberSignature", "boolExpr notMember(intExpr, intArray)", QacLaType::NotMember, 0, S|L|N, -1, 0, 12609},  // 328
    {"QacLaUpcaseValueSignature", "intValueEval Value()", QacLaType::IntValueEval, 0, V|N, -1, 0, 12609},  // 329
    {"QacLaUpcaseValueImpactSignature", "intValueEval ValueImpact()", QacLaType::IntValueEval, 1, V|N, -1, 0, 12609},  // 330
    {"QacLaUpcaseValueSuccessRateSignature", "intValueEval ValueSuccessRate()", QacLaType::IntValueEval, 2, V|N, -1, 0, 12609},  // 331
    {"QacLaUpcaseValueLowerObjVariationSignature", "intValueEval ValueLowerObjVariation()", QacLaType::IntValueEval, 3, V|N, -1, 0, 12609},  // 332
    {"QacLaUpcaseValueUpperObjVariationSignature", "intValueEval ValueUpperObjVariation()", QacLaType::IntValueEval, 4, V|N, -1, 0, 12609},  // 333
    {"QacLaUpcaseValueLocalImpactSignature", "intValueEval ValueLocalImpact()", QacLaType::IntValueEval, 5, V|N, -1, 0, 12609},  // 334
    {"QacLaUpcaseRandomValueSignature", "intValueEval RandomValue()", QacLaType::IntValueEval, 6, V|N, -1, 0, 12609},  // 335
    {"QacLaUpcaseVarIndexEvalSignature", "intVarEval VarIndexEval(intExprArray, float defaultEval = -1)", QacLaType::VarIndex, 0, N, -1, 0, 12609},  // 336
    {"QacLaValueIndexEvalSignature", "intValueEval valueIndexEval(intArray, float defaultEval = -1)", QacLaType::ValueIndex, 0, N, -1, 0, 12609},  // 337
    {"QacLaSearchPhaseInt1Signature", "searchPhase searchPhaseInt(intExprArray)", QacLaType::SearchPhase, 0, V|N, -1, 0, 12609},  // 338
    {"QacLaSearchPhaseInt2Signature", "searchPhase searchPhaseInt(intVarChooser, intValueChooser)", QacLaType::SearchPhase, 0, V|N, -1, 0, 12609},  // 339
    {"QacLaSearchPhaseInt3Signature", "searchPhase searchPhaseInt(intExprArray, intVarChooser, intValueChooser)", QacLaType::SearchPhase, 0, V|N, -1, 0, 12609},  // 340
    {"QacLaSearchPhaseSetTimesSignature", "searchPhase searchPhaseSetTimes(intervalVarArray = null)", QacLaType::SearchPhase, 1, V|N, -1, 0, 12609},  // 341
    {"QacLaSearchPhaseRankSignature", "searchPhase searchPhaseRank(sequenceVarArray = null)", QacLaType::SearchPhase, 2, V|N, -1, 0, 12609},  // 342
    {"QacLaSelectSmallest5Signature", "intVarSelector selectSmallest(intVarEval, int selectionType, float tolerance)", QacLaType::SelectSmallest, 0, N, -1, 0, 12609},  // 343
    {"QacLaSelectSmallest6Signature", "intValueSelector selectSmallest(intValueEval, int selectionType, float tolerance)", QacLaType::SelectSmallest, 0, N, -1, 0, 12609},  // 344
    {"QacLaSelectLargest5Signature", "intVarSelector selectLargest(intVarEval, int selectionType, float tolerance)", QacLaType::SelectLargest, 0, N, -1, 0, 12609},  // 345
    {"QacLaSelectLargest6Signature", "intValueSelector selectLargest(intValueEval, int selectionType, float tolerance)", QacLaType::SelectLargest, 0, N, -1, 0, 12609},  // 346
    {"QacLaVarIndexEvalSignature", "intVarEval varIndexEval(intExprArray, float defaultEval = -1)", QacLaType::VarIndex, 0, N, -1, 0, 12609},  // 347
    {"QacLaCeilSignature", "intExpr ceil(floatExpr)", QacLaType::Ceil, 0, N, -1, 0, 12609},  // 348
    {"QacLaConditional1Signature", "intExpr conditional(boolExpr, intExpr, intExpr)", QacLaType::Conditional, 0, N, -1, 0, 12609},  // 349
    {"QacLaConditional2Signature", "floatExpr conditional(boolExpr, floatExpr, floatExpr)", QacLaType::Conditional, 0, N, -1, 0, 12609},  // 350
    {"QacLaDistToIntSignature", "floatExpr distToInt(floatExpr)", QacLaType::DistToInt, 0, N, -1, 0, 12609},  // 351
    {"QacLaFloatToIntSignature", "intExpr floatToInt(floatExpr)", QacLaType::FloatToInt, 0, N, -1, 0, 12609},  // 352
    {"QacLaFloorSignature", "intExpr floor(floatExpr)", QacLaType::Floor, 0, N, -1, 0, 12609},  // 353
    {"QacLaFractSignature", "floatExpr fract(floatExpr)", QacLaType::Fract, 0, N, -1, 0, 12609},  // 354
    {"QacLaPiecewiseLinearSignature", "floatExpr piecewiseLinear(floatExpr, segmentedFunction)", QacLaType::PiecewiseLinear, 0, N, -1, 0, 12609},  // 355
    {"QacLaRoundSignature", "intExpr round(floatExpr)", QacLaType::Round, 0, N, -1, 0, 12609},  // 356
    {"QacLaSgnSignature", "intExpr sgn(floatExpr)", QacLaType::Sgn, 0, N, -1, 0, 12609},  // 357
    {"QacLaTruncSignature", "intExpr trunc(floatExpr)", QacLaType::Trunc, 0, N, -1, 0, 12609},  // 358
    {"QacLaTableElementSignature", "constraint tableElement(intExpr, intArray, intExpr)", QacLaType::TableElement, 0, S|N, -1, 0, 12609},  // 359
    {"QacLaImpliesSignature", "constraint implies(intervalVar, intervalVar)", QacLaType::ItvImplication, 0, V|S|N, -1, 0, 12609},  // 360
    {"QacLaImpliesNotSignature", "constraint impliesNot(intervalVar, intervalVar)", QacLaType::ItvImplication, 1, V|S|N, -1, 0, 12609},  // 361
    {"QacLaEquivalenceSignature", "constraint equivalence(intervalVar, intervalVar)", QacLaType::ItvImplication, 2, V|S|N, -1, 0, 12609},  // 362
    {"QacLaOppositeSignature", "constraint opposite(intervalVar, intervalVar)", QacLaType::ItvImplication, 3, V|S|N, -1, 0, 12609},  // 363
    {"QacLaMultiSpanSignature", "constraint multiSpan(intervalVarArray, intervalVarArray, int defaultValue = 0, intExprArray = null)", QacLaType::IntervalMapConstraint, 0, V|S|N, -1, 0, 12609},  // 364
    {"QacLaInferredSignature", "annotation inferred(...)", QacLaType::Inferred, 0, F|C|N, -1, 0, 99999},  // 365
    {"QacLaInternalNeighborhoodSignature", "annotation _neighborhood(int constraintType, floatExpr violation, intArray varIds)", QacLaType::Neighborhood, 0, N, -1, 0, 99999},  // 366
};

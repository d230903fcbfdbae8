// Run-time type and engine hooks shared by the language's constructs for the
// constraint engine.
//
// A construct X with direct base B puts QOR_KAL_CP_DECL(X, B) in its class
// body and QOR_KAL_CP_IMPL(X) in one .cpp file (which includes
// modelling/env/algorithm.h). The hooks forward to X's own static slots,
// which stay empty: the constructs reach the engine through the language's
// extractor, so each hook raises (ExtractFailure or RemoveFailure, no text).
//
// The five constructs evaluated on a solved engine add QOR_KAL_CP_EVAL_DECL
// and call their slot from eval; the language's extractor plug-in fills it.
#pragma once

#include "modelling/objects/extractable.h"

class QorAlgorithm;

typedef double (*QorCPEvalFunction)(QorAlgorithm, const QorExtractableI*);

#define QOR_KAL_CP_DECL(X, Base) \
  QOR_RTTI_DECL(X, Base)         \
  QOR_CP_HOOKS_DECL(X)

#define QOR_KAL_CP_IMPL(X) QOR_CP_HOOKS_IMPL(X)

#define QOR_KAL_CP_EVAL_DECL \
 public:                     \
  inline static QorCPEvalFunction _evalCP = nullptr;

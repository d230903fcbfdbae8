// Public builders of global constraints that check their handles through the
// engine's error report.
#pragma once

class QorEnv;
class QorIntVarArray;
class QorIntArray;
class QorSequence;

// A sequence constraint over vars: at least nbMin and at most nbMax of every
// seqWidth consecutive variables take a value of vals; cards[i] counts vals[i].
QorSequence QorZTRSequence(const QorEnv& env, long nbMin, long nbMax, long seqWidth, const QorIntVarArray& vars,
                           const QorIntArray& vals, const QorIntVarArray& cards);

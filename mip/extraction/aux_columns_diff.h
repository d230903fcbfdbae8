// The truth column of a not-equal constraint used as a value.
#pragma once

class QorExprExtractor;

// Registers the not-equal truth column in the table of an auxiliary-column
// extractor.
void QorRegisterDiffColumn(QorExprExtractor* host);

// Placeholder until the language's own extractor add-ons are built: the
// solver object's base extractors handle what they know.
#include "language/instance/lp_extractors.h"

void setExtractorsOnVorax(QorVoraxI*) {}

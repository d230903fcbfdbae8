// The language's extractor add-ons for the MIP solver object.
#pragma once
class QorVoraxI;
void setExtractorsOnVorax(QorVoraxI* solver);

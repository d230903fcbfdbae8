// Parameters of the MIP solver's library as script properties.
#pragma once

#include <string>

#include "mip/solver/solver.h"

class QorKalScriptFactory;

class QorKalVoraxParamHelper {
 public:
  enum Kind { NotAParam = 0, Int = 1, Long = 2, Num = 3, String = 4 };
  // The kind of a parameter, by number or by script name; the number goes to
  // the output of that kind only.
  static int ToParamEnum(QorVoraxI* solver, int number, QorVorax::IntParam& i, QorVorax::LongParam& l,
                         QorVorax::NumParam& n, QorVorax::StringParam& s);
  static int ToParamEnum(QorVoraxI* solver, const char* name, QorVorax::IntParam& i, QorVorax::LongParam& l,
                         QorVorax::NumParam& n, QorVorax::StringParam& s);
  static bool IsModified(QorVoraxI* solver, int number);
  // The script name of a parameter, or null; buffer holds at least 512 bytes.
  static const char* GetName(QorVoraxI* solver, long number, char* buffer);
};

// A solver message without its last sentence's end and what follows it.
std::string TrimMessage(const std::string& text);

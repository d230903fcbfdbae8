#include "src/data/sheet_exceptions.h"

#include <ostream>
#include <sstream>

void QorExcelException::print(std::ostream& out) const {
  std::string buffer;
  out << "Excel column: " << _column << " row: " << _row << describe(buffer) << std::endl;
}

const char* QorExcelException::getMessage() const {
  std::ostringstream out;
  print(out);
  _text = out.str();
  return _text.c_str();
}

const char* QorExcelBadFormatException::describe(std::string& buffer) const {
  buffer = " bad format, expected an ";
  if (_type == 0) buffer += "long";
  if (_type == 1) buffer += "float";
  buffer += " value";
  return buffer.c_str();
}

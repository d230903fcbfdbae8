// Exceptions of spreadsheet cells, naming a cell by its column and row.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "modelling/env/exceptions.h"

class QorExcelException : public QorException {
public:
  QorExcelException(int64_t row, int64_t column) : _row(row), _column(column) {}
  const char* getMessage() const override;
  void print(std::ostream& out) const override;
  int64_t getRow() const { return _row; }
  int64_t getColumn() const { return _column; }

protected:
  // What follows the cell's position.
  virtual const char* describe(std::string& buffer) const { return ""; }

private:
  int64_t _row;
  int64_t _column;
  mutable std::string _text;
};

class QorExcelBadFormatException : public QorExcelException {
public:
  // type 0: an integer was expected, 1: a floating-point number.
  QorExcelBadFormatException(int64_t row, int64_t column, int type) : QorExcelException(row, column), _type(type) {}
  const char* getCellTypeAsString() const { return _type == 0 ? "long" : _type == 1 ? "float" : "?"; }

protected:
  const char* describe(std::string& buffer) const override;

private:
  int _type;
};

class QorExcelCellErrorException : public QorExcelException {
public:
  using QorExcelException::QorExcelException;

protected:
  const char* describe(std::string&) const override { return " contains an error"; }
};

class QorExcelNotEnoughMemoryException : public QorExcelException {
public:
  using QorExcelException::QorExcelException;

protected:
  const char* describe(std::string&) const override { return " not enough memory to perform operation"; }
};

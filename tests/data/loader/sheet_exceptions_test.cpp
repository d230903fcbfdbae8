#include "src/data/sheet_exceptions.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(SheetExceptions, TextsNameTheColumnBeforeTheRow) {
  EXPECT_STREQ(QorExcelBadFormatException(7, 3, 1).getMessage(),
               "Excel column: 3 row: 7 bad format, expected an float value\n");
  EXPECT_STREQ(QorExcelBadFormatException(1, 2, 5).getMessage(), "Excel column: 2 row: 1 bad format, expected an  value\n");
  EXPECT_STREQ(QorExcelBadFormatException(1, 2, 5).getCellTypeAsString(), "?");
  EXPECT_STREQ(QorExcelBadFormatException(1, 2, 0).getCellTypeAsString(), "long");
  EXPECT_STREQ(QorExcelCellErrorException(4, 9).getMessage(), "Excel column: 9 row: 4 contains an error\n");
  std::ostringstream out;
  QorExcelNotEnoughMemoryException(0, 1).print(out);
  EXPECT_EQ(out.str(), "Excel column: 1 row: 0 not enough memory to perform operation\n");
}

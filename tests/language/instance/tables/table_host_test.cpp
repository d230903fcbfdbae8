// The host side of table plug-ins: argument lists, text expansion, error
// records and plug-in libraries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "language/instance/tables/table_dll.h"
#include "language/instance/tables/table_handler.h"
#include "language/instance/tables/table_host.h"

namespace {

using QorKalTable::Arguments;

std::string Message(const std::function<void()>& body) {
  try {
    body();
  } catch (const QorWrongUsage& e) {
    return e.getMessage();
  }
  return "(no exception)";
}

TEST(TableArguments, SplitFirstValueWinsAndRebuild) {
  Arguments a("a=1;;b=2;", ';', '%');
  EXPECT_TRUE(a.internalContains("a"));
  EXPECT_TRUE(a.internalContains("b"));
  EXPECT_EQ(a.getValues().size(), 2u);
  EXPECT_EQ(Message([] { Arguments("a=1;b", ';', '%'); }), "failed to parse b");

  Arguments twice("x=1;x=2", ';', '%');
  EXPECT_EQ(twice.getIntOrDefault("x", 0), 1);
  EXPECT_STREQ(twice.internalGetOriginal({}), "x=1;x=2");

  Arguments three("a=1;b=2;c=3", ';', '%');
  EXPECT_STREQ(three.internalGetOriginal({"a"}), "b=2;c=3");
  EXPECT_STREQ(three.internalGetOriginal({"b"}), "a=1;c=3");

  Arguments escaped("p=%3B", ';', '%');
  EXPECT_STREQ(escaped.internalGet("p"), ";");
  EXPECT_STREQ(escaped.internalGetOriginal({}), "p=%3B");
}

TEST(TableArguments, TypedGettersAndTheirStatuses) {
  Arguments args("t=true,T=TRUE,i=12abc,s= 12,e=,h=0x10,d=1e3", ',', 0);
  int flag = 0;
  EXPECT_EQ(args.getBool(&args, "t", nullptr, &flag), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(args.getBool(&args, "T", nullptr, &flag), -2);
  EXPECT_EQ(Message([&] { args.getBoolOrDefault("T", false); }), "cannot interpret 'TRUE' for T as boolean");
  long long value = -1;
  EXPECT_EQ(args.getInt(&args, "i", nullptr, &value), -2);
  EXPECT_EQ(value, 12);
  EXPECT_EQ(args.getInt(&args, "s", nullptr, &value), 0);
  EXPECT_EQ(value, 12);
  EXPECT_EQ(args.getInt(&args, "e", nullptr, &value), 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(args.getInt(&args, "h", nullptr, &value), -2);
  double number = 0;
  EXPECT_EQ(args.getDouble(&args, "d", nullptr, &number), 0);
  EXPECT_EQ(number, 1000);
  value = 77;
  EXPECT_EQ(args.getInt(&args, "absent", nullptr, &value), -1);
  EXPECT_EQ(value, 77);
  long long fallback = 5;
  EXPECT_EQ(args.getInt(&args, "absent", &fallback, &value), 0);
  EXPECT_EQ(value, 5);
}

TEST(TableExpansion, EnvironmentReferencesAndPercentEncoding) {
  setenv("KAL_TABLE_TEST_HOME", "/home/x", 1);
  unsetenv("KAL_TABLE_TEST_UNSET");
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"${KAL_TABLE_TEST_HOME}/data", "/home/x/data"},
      {"${KAL_TABLE_TEST_UNSET}/data", "/data"},
      {"$${KAL_TABLE_TEST_HOME}", "$${KAL_TABLE_TEST_HOME}"},
      {"$a and $", "$a and "},
      {"end${", "end"},
  };
  for (const Case& c : cases) EXPECT_EQ(QorKalTable::interpolate(c.text, '{', '}', nullptr), c.expected) << c.text;
  EXPECT_EQ(Message([] { QorKalTable::interpolate("x${OPEN", '{', '}', nullptr); }), "invalid reference in x${OPEN");

  EXPECT_EQ(QorKalTable::expandPercent("a%3Bb", '%'), "a;b");
  EXPECT_EQ(QorKalTable::expandPercent("%+f", '%'), std::string(1, '\x0f'));
  EXPECT_EQ(Message([] { QorKalTable::expandPercent("%zz", '%'); }), "invalid %-encoding in %zz");
  EXPECT_EQ(Message([] { QorKalTable::expandPercent("%-1", '%'); }), "invalid %-encoding in %-1");
}

TEST(TableError, CodesMessagesAndChecks) {
  QorKalTable::Error error;
  error.setCode(&error, 5);
  EXPECT_STREQ(error.getMessage(&error), "error 5");
  std::string longText(5000, 'm');
  error.setMessage(&error, "%s", longText.c_str());
  EXPECT_EQ(std::string(error.getMessage(&error)).size(), 4095u);
  error.setBoth(&error, -1, "%s", "100% sure");
  EXPECT_EQ(Message([&] { QorKalTable::Error::check(&error); }), "100% sure");
  EXPECT_NO_THROW(QorKalTable::Error::check(nullptr));
  error.reset();
  EXPECT_EQ(error.getCode(&error), 0);
  EXPECT_STREQ(error.getMessage(&error), "");
}

TEST(TableHandler, ConnectionTraceHidesPasswords) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"jdbc:postgresql://h/db?username=u&password=secret&maxbatch=3",
       "jdbc:postgresql://h/db?username=u&password=&maxbatch=3"},
      {"PASSWORD=top;user=x", "PASSWORD=;user=x"},
      {"mypassword=keep", "mypassword=keep"},
      {"plain.csv", "plain.csv"},
  };
  for (const Case& c : cases) EXPECT_EQ(QorKalTableDataHandlerI::hidePasswords(c.text), c.expected) << c.text;
}

TEST(TableHandler, FieldsMatchedByNameLeaveUnknownLeavesOut) {
  using Field = QorKalTableDataHandlerI::TupleField;
  std::vector<Field> list = {{17, "", -1}, {1, "a", 0}, {17, "", -1}, {2, "b.c", 1}, {0, "", -1}, {3, "d", 2},
                             {0, "", -1}};
  const char* names[] = {"d", "b.c", "zz", "d"};
  QorKalTableDataHandlerI::adjustFieldsByName(names, 4, list);
  EXPECT_EQ(list[1].column, -1);  // "a" is not among the names
  EXPECT_EQ(list[3].column, 1);
  EXPECT_EQ(list[5].column, 3);   // the later of two equal names
  EXPECT_EQ(list[0].column, -1);
}

TEST(TableDll, LibrariesAreSharedAndFailuresNamed) {
  size_t before = QorKalDll::cachedCount();
  {
    QorKalDll first("/lib/x86_64-linux-gnu/libm.so.6");
    QorKalDll second("/lib/x86_64-linux-gnu/libm.so.6");
    EXPECT_EQ(QorKalDll::cachedCount(), before + 1);
    void* address = nullptr;
    EXPECT_TRUE(first.lookupSymbol("cos", address));
    EXPECT_NE(address, nullptr);
    EXPECT_FALSE(second.lookupSymbol("no_such_symbol_here", address));
  }
  EXPECT_EQ(QorKalDll::cachedCount(), before);
  std::string message = Message([] { QorKalDll missing("kalnosuchlib"); });
  EXPECT_EQ(message.rfind("Failed to load libkalnosuchlib.so: ", 0), 0u) << message;
  EXPECT_EQ(QorKalDll::cachedCount(), before);
}

}  // namespace

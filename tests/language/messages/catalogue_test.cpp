#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "language/messages/exceptions.h"
#include "language/messages/messages.h"

namespace {

std::string localize(const char* key, std::initializer_list<const char*> params) {
  std::vector<const char*> p(params);
  std::unique_ptr<char[]> text(MakeLocalized(key, static_cast<int>(p.size()), p.empty() ? nullptr : p.data()));
  return text.get();
}

// Group, three digits, dash, symbol; or dash and symbol.
bool wellFormedKey(const std::string& key) {
  std::string::size_type dash = key.find('-');
  if (dash == std::string::npos) return false;
  std::string symbol = key.substr(dash + 1);
  if (symbol.empty()) return false;
  for (char c : symbol)
    if (!(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_'))
      return false;
  if (dash == 0) return true;
  if (dash < 5 || key[dash - 4] != '_') return false;
  for (std::string::size_type i = dash - 3; i < dash; ++i)
    if (!std::isdigit(static_cast<unsigned char>(key[i]))) return false;
  for (std::string::size_type i = 0; i < dash - 4; ++i)
    if (!std::isupper(static_cast<unsigned char>(key[i]))) return false;
  return true;
}

}  // namespace

TEST(Catalogue, EntriesAreUniqueWellFormedAndGrouped) {
  std::set<std::string> keys;
  std::map<std::string, int> groups;
  for (const QorKalCatalogEntry& e : ErrorMessagesEnglish) {
    ASSERT_NE(e.key, nullptr);
    ASSERT_NE(e.text, nullptr);
    EXPECT_TRUE(wellFormedKey(e.key)) << e.key;
    EXPECT_TRUE(keys.insert(e.key).second) << "duplicate " << e.key;
    std::string key = e.key;
    groups[key[0] == '-' ? "" : key.substr(0, key.find('_'))]++;
    EXPECT_EQ(std::strchr(e.text, '\n'), nullptr) << e.key;
  }
  EXPECT_EQ(keys.size(), 364u);
  EXPECT_EQ(groups["GENERAL"], 4);
  EXPECT_EQ(groups["ENGINE"], 7);
  EXPECT_EQ(groups["PARSE"], 13);
  EXPECT_EQ(groups["INTERNAL"], 6);
  EXPECT_EQ(groups["GENERATE"], 119);
  EXPECT_EQ(groups["INTERFACE"], 37);
  EXPECT_EQ(groups["SCRIPT"], 37);
  EXPECT_EQ(groups["DATA"], 23);
  EXPECT_EQ(groups[""], 118);
}

TEST(Catalogue, StaticKeysCarryKeyTextAndCatalogueId) {
  EXPECT_STREQ(QorKalMessages::TOO_MANY_ERRORS.getKey(), "GENERAL_005-TOO_MANY_ERRORS");
  EXPECT_STREQ(QorKalMessages::TOO_MANY_ERRORS.getCatalogId(), "GENERAL_005");
  EXPECT_STREQ(QorKalMessages::VORAX_EXCEPTION.getKey(), "ENGINE_002-VORAX_EXCEPTION");
  EXPECT_STREQ(QorKalMessages::VORAX_EXCEPTION.getCatalogId(), "ENGINE_002");
  EXPECT_STREQ(QorKalMessages::KAL_EXCEPTION.getKey(), "-KAL_EXCEPTION");
  EXPECT_EQ(QorKalMessages::KAL_EXCEPTION.getCatalogId(), nullptr);
  // Positions that other code and the dump rely on.
  EXPECT_STREQ(ErrorMessagesEnglish[2].key, "GENERAL_005-TOO_MANY_ERRORS");
  EXPECT_STREQ(ErrorMessagesEnglish[126].key, "GENERAL_006-HANDLER_UNHANDLED");
  EXPECT_STREQ(ErrorMessagesEnglish[14].key, "PARSE_001-PARSER_ERROR");
}

TEST(Catalogue, EveryEntryLocalisesWithoutParameters) {
  for (const QorKalCatalogEntry& e : ErrorMessagesEnglish) EXPECT_EQ(localize(e.key, {}), e.text);
}

struct LocalizeCase {
  const char* key;
  std::vector<const char*> params;
  const char* expected;
};

TEST(Catalogue, MakeLocalizedReplacesPlaceholders) {
  const LocalizeCase cases[] = {
      {"GENERAL_005-TOO_MANY_ERRORS", {"50"}, "Too many errors, giving up at 50."},
      {"GENERAL_005-TOO_MANY_ERRORS", {}, "Too many errors, giving up at {0}."},
      {"GENERAL_005-TOO_MANY_ERRORS", {"1", "2", "3"}, "Too many errors, giving up at 1."},
      {"INTERNAL_002-INTERNAL_ERROR1", {"only"}, "Internal error: only {1}."},
      {"GENERATE_001-CHECKER_ASSIGN_TYPE", {"x", "int"}, "Cannot use type int for x."},
      // A parameter that holds a later placeholder gets that later replacement.
      {"INTERNAL_002-INTERNAL_ERROR1", {"a{1}", "b"}, "Internal error: ab {1}."},
      // Its own placeholder stays literal.
      {"INTERNAL_001-INTERNAL_ERROR", {"{0}"}, "Internal error: {0}."},
      {"GENERATE_006-CHECKER_NAME_UNKNOWN", {"w"}, "Name \"w\" does not exist."},
  };
  for (const LocalizeCase& c : cases) {
    std::unique_ptr<char[]> text(MakeLocalized(c.key, static_cast<int>(c.params.size()),
                                               c.params.empty() ? nullptr : c.params.data()));
    EXPECT_STREQ(text.get(), c.expected) << c.key;
  }
}

TEST(Catalogue, ParameterZeroDroppedWhereTextHasNoPlaceholderZero) {
  std::string text = localize("GENERATE_018-CHECKER_COLLECTION_ITEM_TYPE", {"DROPPED", "one", "two"});
  EXPECT_EQ(text.find("DROPPED"), std::string::npos);
  EXPECT_NE(text.find("one"), std::string::npos);
  EXPECT_NE(text.find("two"), std::string::npos);
}

TEST(Catalogue, UnknownKeysRaiseInternalError) {
  for (const char* key : {"general_005-too_many_errors", "GENERAL_005", "", "NO_SUCH-KEY"}) {
    try {
      std::unique_ptr<char[]> text(MakeLocalized(key, 0, nullptr));
      ADD_FAILURE() << "no exception for " << key;
    } catch (const QorKalInternal& e) {
      EXPECT_EQ(std::string(e.getMessage()), std::string("Internal error: Cannot find key  ") + key + ".");
    }
  }
}

TEST(Catalogue, GetKeyOnlyForBootstrapAndReaderNames) {
  QorKalMessages::Key a = QorKalMessages::GetKey("BOOTSTRAP_NO_JVM");
  EXPECT_STREQ(a.getKey(), "BOOTSTRAP_NO_JVM");
  EXPECT_EQ(a.getCatalogId(), nullptr);
  EXPECT_STREQ(QorKalMessages::GetKey("-LOADER_VUSK_AUTO_RENAME").getKey(), "-LOADER_VUSK_AUTO_RENAME");
  try {
    QorKalMessages::GetKey("GENERAL_005-TOO_MANY_ERRORS");
    ADD_FAILURE();
  } catch (const QorKalInternal& e) {
    EXPECT_STREQ(e.getMessage(),
                 "Internal error: QorKalMessages::GetKey only available for a bootstrap key.");
  }
}

TEST(Catalogue, PrintOnWritesIndexKeyAndIndentedText) {
  std::ostringstream out;
  QorKalMessages::PrintOn(out);
  std::string dump = out.str();
  EXPECT_EQ(dump.substr(0, dump.find('\n', dump.find('\n') + 1) + 1),
            std::string("   0 ") + ErrorMessagesEnglish[0].key + "\n" + std::string(25, ' ') +
                ErrorMessagesEnglish[0].text + "\n");
  EXPECT_NE(dump.find(" 363 "), std::string::npos);
  EXPECT_EQ(dump.substr(dump.size() - 2), "\n\n");
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 2 * 364 + 1);
}

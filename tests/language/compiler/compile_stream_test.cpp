// Compiled models: the cipher, the stream format, the key setting, MD5, and
// the round trip of every corpus model through a compiled stream.
#include <gtest/gtest.h>

#include <filesystem>

#include "language/compiler/compile_stream.h"
#include "modelling/env/md5.h"
#include "parse_helpers.h"

namespace {

TEST(Blowfish, PublishedTestVectors) {
  struct Vector {
    uint64_t key, plain, cipher;
  } vectors[] = {
      {0x0000000000000000ull, 0x0000000000000000ull, 0x4EF997456198DD78ull},
      {0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull, 0x51866FD5B85ECB8Aull},
      {0x3000000000000000ull, 0x1000000000000001ull, 0x7D856F9A613063F2ull},
      {0x0123456789ABCDEFull, 0x1111111111111111ull, 0x61F9C3802281B096ull},
      {0xFEDCBA9876543210ull, 0x0123456789ABCDEFull, 0x0ACEAB0FC6A0A28Dull},
  };
  for (const Vector& v : vectors) {
    unsigned char key[8];
    for (int i = 0; i < 8; ++i) key[i] = (unsigned char)(v.key >> (56 - 8 * i));
    CBlowFish bf;
    bf.Initialize(key, 8);
    uint32_t l = uint32_t(v.plain >> 32), r = uint32_t(v.plain);
    bf.Blowfish_encipher(&l, &r);
    EXPECT_EQ((uint64_t(l) << 32) | r, v.cipher);
    bf.Blowfish_decipher(&l, &r);
    EXPECT_EQ((uint64_t(l) << 32) | r, v.plain);
  }
  EXPECT_EQ(CBlowFish::GetOutputLength(0), 0u);
  EXPECT_EQ(CBlowFish::GetOutputLength(9), 16u);
  EXPECT_EQ(CBlowFish::GetOutputLength(16), 16u);
}

std::string compileText(const std::string& text) {
  QorEnvI env;
  std::istringstream in(text);
  QorKalModelSourceI source(&env, in, "m.mod");
  std::ostringstream out;
  QorKalCompilerI(&env).compile(source, out);
  return out.str();
}

std::string readBack(const std::string& compiled, bool* wasCompiled = nullptr) {
  QorEnvI env;
  std::istringstream in(compiled);
  QorKalModelSourceI source(&env, in, "m.mod");
  std::istream* s = source.getStream();
  std::ostringstream o;
  o << s->rdbuf();
  if (wasCompiled) *wasCompiled = source.isCompiled();
  source.close();
  return o.str();
}

TEST(CompiledModel, SizesAndPadding) {
  const std::string marker("\x13YKAL\x13", 6);
  EXPECT_EQ(compileText(""), marker);
  EXPECT_EQ(compileText(std::string(1024, 'a')).size(), 6u + 1024u);
  EXPECT_EQ(compileText(std::string(1023, 'a')).size(), 6u + 1024u);
  EXPECT_EQ(compileText(std::string(1025, 'a')).size(), 6u + 1032u);
  EXPECT_EQ(readBack(compileText(std::string(1025, 'a'))), std::string(1025, 'a') + std::string(7, ' '));
  // the text stops at its first NUL byte
  EXPECT_EQ(readBack(compileText(std::string("int x;\0int y;", 13))), "int x;  ");
  bool compiled = false;
  EXPECT_EQ(readBack(compileText("int n = 3;"), &compiled), "int n = 3;      ");
  EXPECT_TRUE(compiled);
}

TEST(CompiledModel, MarkerRecognition) {
  bool compiled = true;
  EXPECT_EQ(readBack("int x;", &compiled), "int x;");
  EXPECT_FALSE(compiled);
  EXPECT_EQ(readBack("", &compiled), "");
  EXPECT_FALSE(compiled);
  EXPECT_EQ(readBack("\x13YK", &compiled), "");  // a partial marker that ends: an empty plain model
  EXPECT_FALSE(compiled);
  EXPECT_EQ(readBack(std::string("\x13YKAL\x13", 6), &compiled), "");
  EXPECT_TRUE(compiled);
  try {
    readBack("\x13YKAx");
    FAIL() << "a damaged marker must be refused";
  } catch (const QorKalExceptionImpl& e) {
    EXPECT_STREQ(static_cast<const QorKalMessageImpl&>(e.getKalMessage()).getKey().getKey(),
                 "PARSE_104-SCANNER_OLD_COMPILED");
  }
  QorEnvI env;
  std::istringstream in("x");
  QorKalModelSourceI never(&env, in, "n.mod");
  EXPECT_THROW(never.isCompiled(), QorKalExceptionImpl);
}

TEST(CompiledModel, KeyIsASettingWithTheFormatDefault) {
  EXPECT_EQ(QorKalCompileKey::Get(), "Gubrenashtok");
  std::string withDefault = compileText("int secret = 42;");
  QorKalCompileKey::Set("OtherKey1234");
  std::string withOther = compileText("int secret = 42;");
  EXPECT_NE(withDefault, withOther);
  EXPECT_EQ(readBack(withOther), "int secret = 42;");
  EXPECT_NE(readBack(withDefault), "int secret = 42;");  // a foreign key gives meaningless text
  QorKalCompileKey::Reset();
  EXPECT_EQ(readBack(withDefault), "int secret = 42;");
  EXPECT_THROW(QorKalCompileKey::Set("short"), QorWrongUsage);
}

TEST(CompiledModel, ForeignStreamIsRefusedByTheScanner) {
  // ciphertext under another key deciphers to bytes the scanner rejects
  QorKalCompileKey::Set("OtherKey1234");
  std::string compiled = compileText("dvar int x; minimize x;");
  QorKalCompileKey::Reset();
  kaltest::Parse p("", "unused");
  std::istringstream in(compiled);
  QorKalModelSourceI source(&p.env, in, "foreign.mod");
  p.run(source);
  ASSERT_FALSE(p.handler.reports.empty());
  EXPECT_FALSE(p.handler.ok()) << p.handler.all();
}

TEST(CompiledModel, CorpusRoundTripGivesTheSameTree) {
  std::string dir = std::string(KAL_SOURCE_DIR) + "/tests/language/corpus/";
  for (auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".mod" || e.path().filename() == "include_main.mod") continue;
    std::string text = kaltest::readFile(e.path().string());
    kaltest::Parse plain(text, "model.mod");
    std::string compiled = compileText(text);
    kaltest::Parse fromCompiled("", "unused");
    std::istringstream in(compiled);
    QorKalModelSourceI source(&fromCompiled.env, in, "model.mod");
    fromCompiled.run(source);
    EXPECT_EQ(fromCompiled.handler.all(), "") << e.path();
    EXPECT_EQ(kaltest::dump(*fromCompiled.ast), kaltest::dump(*plain.ast)) << e.path();
  }
}

TEST(MD5, RfcSuiteAndPieces) {
  const std::pair<const char*, const char*> suite[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (auto& [text, digest] : suite) {
    qorkalutil::MD5Digest d;
    qorkalutil::computeMD5Digest(text, &d);
    EXPECT_STREQ(d.text, digest) << text;
  }
  // the same bytes in pieces of any size give the same digest, around the block boundaries
  for (int n : {55, 56, 63, 64, 65, 130}) {
    std::string text(size_t(n), 'x');
    qorkalutil::MD5Digest whole;
    qorkalutil::computeMD5Digest(text.c_str(), &whole);
    md5_state_s st;
    md5_init(&st);
    for (int i = 0; i < n; i += 7)
      md5_append(&st, reinterpret_cast<const unsigned char*>(text.data()) + i, std::min(7, n - i));
    unsigned char bytes[16];
    md5_finish(&st, bytes);
    char hex[33];
    for (int i = 0; i < 16; ++i) snprintf(hex + 2 * i, 3, "%02x", bytes[i]);
    EXPECT_STREQ(hex, whole.text) << n;
  }
}

}  // namespace

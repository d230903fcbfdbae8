#include <gtest/gtest.h>

#include <clocale>
#include <sstream>
#include <string>

#include "script/compiler/input_stream.h"

namespace {

// Reads a stream to its end, byte by byte, as the tokenizer does.
std::string drain(QijInputStream& s) {
    std::string out;
    for (;;) {
        int c = s.peek();
        if (c < 0) break;
        out += (char)c;
        s.consume();
    }
    return out;
}

TEST(FillBuffer, GrowsByAThirdAndKeepsContent) {
    QijFillBuffer b(2);
    b.append("abc", 3);
    EXPECT_EQ(b.getLength(), 3);
    EXPECT_EQ(b.getCapacity(), 4);  // 3 + 3/3
    b.appendByte('d');
    b.appendByte('e');
    EXPECT_EQ(std::string(b.getBytes(), b.getLength()), "abcde");
}

TEST(PositionRecord, MapsCountsToLinesAndColumns) {
    QijPositionRecord r(0, 1, 0);
    const char* text = "ab\ncd\nef";
    QijStrInputStream s(text, &r);
    drain(s);
    int line, col;
    ASSERT_TRUE(r.getCountPosition(6, line, col));  // first character of the third line
    EXPECT_EQ(line, 3);
    EXPECT_EQ(col, 0);
    ASSERT_TRUE(r.getCountPosition(4, line, col));
    EXPECT_EQ(line, 2);
    EXPECT_EQ(col, 1);
    EXPECT_FALSE(r.getCountPosition(9, line, col));  // beyond what was delivered
    EXPECT_EQ(line, -1);
    EXPECT_EQ(r.getCurrentLineno(), 3);

    int count;
    ASSERT_TRUE(r.getPositionCount(2, 1, count));
    EXPECT_EQ(count, 4);
    EXPECT_FALSE(r.getPositionCount(1, 3, count));  // reaches the next line's start
    EXPECT_FALSE(r.getPositionCount(0, 0, count));
}

TEST(PositionRecord, FirstLineAndColumnOffsetsApply) {
    QijPositionRecord r(0, 10, 4);
    QijStrInputStream s("x\ny", &r);
    drain(s);
    int line, col;
    ASSERT_TRUE(r.getCountPosition(0, line, col));
    EXPECT_EQ(line, 10);
    EXPECT_EQ(col, 4);
    ASSERT_TRUE(r.getCountPosition(2, line, col));
    EXPECT_EQ(line, 11);
    EXPECT_EQ(col, 0);
    int count;
    EXPECT_FALSE(r.getPositionCount(10, 3, count));
    ASSERT_TRUE(r.getPositionCount(10, 4, count));
    EXPECT_EQ(count, 0);
}

TEST(StrInputStream, DeliversTextAndMarks) {
    QijPositionRecord r(0, 1, 0);
    QijStrInputStream s("hello world", &r);
    s.setMark();
    for (int i = 0; i < 5; ++i) s.consume();
    int len;
    const char* m = s.getMarkedString(len);
    EXPECT_EQ(std::string(m, len), "hello");
    EXPECT_EQ(drain(s), " world");
    EXPECT_TRUE(s.isEos());
}

TEST(IstreamInputStream, SmallestChunkDeliversEverythingAndMarksAcrossChunks) {
    std::string text = "first line\nan_identifier_longer_than_a_chunk\nlast line without feed";
    std::istringstream in(text);
    QijPositionRecord r(0, 1, 0);
    QijIstreamInputStream s(in, &r, 17);
    // Consume the first line, then mark the long identifier.
    while (s.peek() != '\n') s.consume();
    s.consume();
    s.setMark();
    while (s.peek() != '\n') s.consume();
    int len;
    const char* m = s.getMarkedString(len);
    EXPECT_EQ(std::string(m, len), "an_identifier_longer_than_a_chunk");
    s.consume();
    EXPECT_EQ(drain(s), "last line without feed");
    EXPECT_EQ(r.getCurrentLineno(), 3);
    EXPECT_EQ(s.peek(), QIJ_STREAM_EOS);
    EXPECT_EQ(s.feed(), QIJ_STREAM_EOS);  // sticky condition
}

TEST(StrTableInputStream, JoinsStringsWithLineFeeds) {
    const char* table[] = {"a", "b"};
    QijPositionRecord r(0, 1, 0);
    QijStrTableInputStream s(2, table, &r, 17);
    EXPECT_EQ(drain(s), "a\nb\n");

    const char* longTable[] = {"0123456789abcdefXYZ", "", "tail"};
    QijPositionRecord r2(0, 1, 0);
    QijStrTableInputStream s2(3, longTable, &r2, 17);
    EXPECT_EQ(drain(s2), "0123456789abcdefXYZ\n\ntail\n");

    QijPositionRecord r3(0, 1, 0);
    QijStrTableInputStream empty(0, table, &r3, 17);
    EXPECT_TRUE(empty.isEos());
}

TEST(IstreamInputStream, CompletesAMultibyteCharacterCutByTheChunk) {
    const char* old = setlocale(LC_CTYPE, nullptr);
    std::string saved = old ? old : "C";
    if (!setlocale(LC_CTYPE, "C.UTF-8") && !setlocale(LC_CTYPE, "en_US.UTF-8")) GTEST_SKIP() << "no UTF-8 locale";
    // 17-byte chunk: the reader reads 17 - 1 + 1 - MB_CUR_MAX bytes first.
    int first = 16 + 1 - (int)MB_CUR_MAX;
    std::string text(first - 1, 'x');
    text += "\xc3\xa9";  // e acute starts on the last byte of the first read
    text += "yz";
    std::istringstream in(text);
    QijPositionRecord r(0, 1, 0);
    QijIstreamInputStream s(in, &r, 17);
    for (int i = 0; i < first - 1; ++i) {
        ASSERT_EQ(s.peek(), (int)'x');
        s.consume();
    }
    char buf[8];
    EXPECT_EQ(s.peek(), 0xc3);
    EXPECT_EQ(s.mbskip(buf), 2);
    EXPECT_EQ(std::string(buf, 2), "\xc3\xa9");
    EXPECT_EQ(r.getCurrentCount(), first);  // one character counted once
    EXPECT_EQ(drain(s), "yz");
    setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "compiler_test_support.h"
#include "script/runtime/config.h"

using kal_script_test::messageName;

namespace {

class CompilerErrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        QijConfig::SetRunGCOnVMDestruction(1);
        vm = new QijVirtualMachine();
    }
    void TearDown() override { delete vm; }

    QijCompilerError* error(int id, const char* arg, int start, int end) {
        return QijNewCompilerError(vm, id, arg, start, end);
    }
    QijVirtualMachine* vm = nullptr;
};

TEST_F(CompilerErrorTest, PrintsWithTheBlockOffsetOfItsText) {
    // A block that starts at line 10, column 4 of a model file.
    QijPositionRecord record(0, 10, 4);
    QijStrInputStream stream("@ x\n y @", &record);
    QijHSourceDescPtr source(new QijHFileSource(vm, "m.mod"));
    QijCompilerInput input(&stream, source);
    QijTokenizer tokenizer(vm, &stream);
    QijToken t;
    tokenizer.readToken(t);
    ASSERT_EQ(t.kind, QIJ_TK_COND_LEX_ERROR);
    std::ostringstream os;
    t.getError()->printMessage(os, &input, 1, 0);
    EXPECT_EQ(os.str(), "\"m.mod\", line 10(4): illegal character '@'");
    delete t.getError();
    tokenizer.readToken(t);  // x
    tokenizer.readToken(t);  // y, on the next line
    tokenizer.readToken(t);  // the second @
    std::ostringstream second;
    t.getError()->printMessage(second, &input, 1, 1);
    EXPECT_EQ(second.str(), "\"m.mod\", line 11(3): [TOKEN_BAD_CHAR] illegal character '@'");
    delete t.getError();
}

TEST_F(CompilerErrorTest, WithoutPositionOrLocation) {
    QijPositionRecord record(0, 1, 0);
    QijStrInputStream stream("", &record);
    QijHSourceDescPtr source(new QijHFileSource(vm, "a b.js"));
    QijCompilerInput input(&stream, source);
    QijCompilerError* e = error(PARSE_IN_WITHOUT_FOR, nullptr, -1, -1);
    std::ostringstream os;
    e->printMessage(os, &input, 1, 0);
    EXPECT_EQ(os.str(), "\"a b.js\": 'in' can be used only in a 'for/in' loop");
    std::ostringstream bare;
    e->printMessage(bare, &input, 0, 0);
    EXPECT_EQ(bare.str(), "'in' can be used only in a 'for/in' loop");
    delete e;

    QijCompilerError warning(vm, QIJ_SEVERITY_WARNING, new QijMessage(vm->getMessageDb(), PARSE_MISSING_SEMI), -1, -1);
    std::ostringstream w;
    warning.printMessage(w, &input, 0, 0);
    EXPECT_EQ(w.str(), "Warning: missing ';'");
}

TEST_F(CompilerErrorTest, ListsAppendSearchAndFindTheFirstSevereError) {
    QijErrorList first, second;
    EXPECT_EQ(first.getFirstSevereError(), nullptr);
    first.add(new QijCompilerError(vm, QIJ_SEVERITY_WARNING, new QijMessage(vm->getMessageDb(), PARSE_MISSING_COLON),
                                   0, 1));
    EXPECT_EQ(first.getFirstSevereError(), nullptr);
    first.add(error(PARSE_MISSING_SEMI, nullptr, 2, 3));
    second.add(error(PARSE_MISSING_EXP, nullptr, 4, -1));
    second.add(error(COM_VAR_REDECLARED, "v", 5, 6));
    first.append(&second);
    EXPECT_EQ(second.getCount(), 0);
    ASSERT_EQ(first.getCount(), 4);
    EXPECT_EQ(messageName(first.get(2)), "PARSE_MISSING_EXP");
    EXPECT_EQ(messageName(first.get(3)), "COM_VAR_REDECLARED");
    EXPECT_EQ(messageName(first.getFirstSevereError()), "PARSE_MISSING_SEMI");
    EXPECT_TRUE(first.containsMessage("PARSE_MISSING_SEMI", 18));
    EXPECT_FALSE(first.containsMessage("PARSE_MISSING_SEM", 17));
    EXPECT_TRUE(first.containsMessage("PARSE_MISSING_SEMI and more", 18));
    std::ostringstream os;
    first.debugPrint(os);
    EXPECT_EQ(os.str().rfind("Errors(4)\n", 0), 0u);
    first.cleanUp();
    EXPECT_EQ(first.getCount(), 0);
    std::ostringstream none;
    first.debugPrint(none);
    EXPECT_EQ(none.str(), "No errors.\n");
}

}  // namespace

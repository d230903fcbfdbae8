// Helpers shared by the compiler tests: tokenizing and parsing strings.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "script/compiler/compiler_error.h"
#include "script/compiler/input_stream.h"
#include "script/compiler/parser.h"
#include "script/compiler/tokenizer.h"
#include "script/runtime/message.h"
#include "script/runtime/vm.h"

namespace kal_script_test {

// Name of a compiler error's message.
inline std::string messageName(const QijCompilerError* e) {
    std::ostringstream os;
    os << e->getMessage()->getDesc()->getName();
    return os.str();
}

// One token in its debug form, without the range.
inline std::string tokenForm(const QijToken& t) {
    std::ostringstream os;
    t.debugPrint(os);
    std::string s = os.str();
    size_t gt = s.find('>');
    return gt == std::string::npos ? s : s.substr(gt + 1);
}

// All tokens of a text up to the end of the stream (not included).
inline std::vector<std::string> tokenize(QijVirtualMachine* vm, const char* text, std::vector<QijToken>* raw = nullptr) {
    QijPositionRecord record(0, 1, 0);
    QijStrInputStream stream(text, &record);
    QijTokenizer tokenizer(vm, &stream);
    std::vector<std::string> out;
    for (int guard = 0; guard < 10000; ++guard) {
        QijToken t;
        tokenizer.readToken(t);
        if (t.kind == QIJ_TK_COND_EOS) break;
        out.push_back(tokenForm(t));
        if (raw) {
            raw->push_back(t);
            raw->back().value.text = nullptr;  // texts do not outlive the read
        }
        delete t.getError();
    }
    return out;
}

// Parses a whole text; each statement gives its syntax form, each syntax
// error "!NAME@start".
inline std::vector<std::string> parseAll(QijVirtualMachine* vm, const char* text, int* eosError = nullptr) {
    QijPositionRecord record(0, 1, 0);
    QijStrInputStream stream(text, &record);
    QijTokenizer tokenizer(vm, &stream);
    QijStdParser parser(vm, &tokenizer, vm->getTempHeap());
    std::vector<std::string> out;
    QijErrorList errors;
    for (int guard = 0; guard < 10000 && !parser.isEos(); ++guard) {
        QijCStatement* s = parser.parseStatement(&errors);
        if (s) {
            std::ostringstream os;
            s->debugPrint(os);
            out.push_back(os.str());
        } else {
            QijCompilerError* e = errors.get(errors.getCount() - 1);
            out.push_back("!" + messageName(e) + "@" + std::to_string(e->getStart()));
            if (eosError) *eosError = parser.isEosError();
            parser.skipError();
        }
        vm->getTempHeap()->reset();
    }
    return out;
}

}  // namespace kal_script_test

// Helpers of the generated model scanner.
#pragma once

#include <cstddef>

class QorKalScanner;

// Keeps a token's text for the parser until the scanner is destroyed.
const char* kalKeep(QorKalScanner* scanner, const char* text, size_t length);
[[noreturn]] void kalScannerFatal(const char* text);
[[noreturn]] void kalScannerFallthrough(const char* text);

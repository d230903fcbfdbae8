#include "runner/command_line.h"

#include <cstring>
#include <iostream>

namespace {

void line(const char* text) { std::cout << text << std::endl; }

// A value after an option: present, non-empty and not itself an option.
bool isValue(const char* arg) { return arg && arg[0] != '\0' && arg[0] != '-'; }

}  // namespace

std::string basename(const std::string& path) {
  std::string::size_type at = path.find_last_of("/\\");
  return at == std::string::npos ? path : path.substr(at + 1);
}

void QorKalCommandLine::usage() {
  ok = 0;
  line("");
  line("Usage: ");
  std::cout << programName << " [options] model-file [data-file ...]" << std::endl;
  line("  options ");
  line("    -h                  this help message");
  line("    -version            print version information");
  line("    -v                  verbose");
  line("    -w                  show warnings");
  line("    -e [export-file]    export model, default is 'kalgen.lp'");
  line("    -d [dump-file]      dump model, default is 'kalrun.ztr' (ZTR only)");
  line("    -XdumpConsistent    dump/export models with consistent symbol mapping");
  line("");
}

QorKalCommandLine::QorKalCommandLine(int argc, const char** argv) {
  const char* program = argc > 0 && argv && argv[0] ? argv[0] : "";
  const char* slash = std::strrchr(program, '/');
  programName = slash ? slash + 1 : program;

  if (argc <= 1) {
    usage();
    ok = 1;
    return;
  }

  int i = 1;
  while (i < argc) {
    const char* arg = argv[i] ? argv[i] : "";
    if (std::strcmp(arg, "-h") == 0) {
      usage();
      ok = 1;
      return;
    }
    if (std::strcmp(arg, "-e") == 0 || std::strcmp(arg, "-d") == 0) {
      const char*& target = arg[1] == 'e' ? exportFile : dumpFile;
      // The last argument is never taken: it stays the model file.
      if (i + 1 < argc - 1 && isValue(argv[i + 1])) {
        target = argv[i + 1];
        i += 2;
      } else {
        target = arg[1] == 'e' ? "kalgen.lp" : "kalrun.ztr";
        i += 1;
      }
      continue;
    }
    if (std::strcmp(arg, "-o") == 0) {
      if (i + 1 < argc && isValue(argv[i + 1])) {
        compiledModelFile = argv[i + 1];
        i += 2;
        continue;
      }
      usage();
      return;
    }
    if (std::strcmp(arg, "-version") == 0) {
      showVersion = 1;
      i += 1;
      continue;
    }
    if (std::strncmp(arg, "-D", 2) == 0) {
      if (arg[2] != '\0' && std::strchr(arg, '=')) {
        definitions.emplace_back(arg + 2);
        i += 1;
        continue;
      }
      const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
      if (isValue(next) && std::strchr(next, '=')) definitions.emplace_back(next);
      else usage();
      i += 2;
      continue;
    }
    if (std::strcmp(arg, "-tune") == 0 || std::strcmp(arg, "-tuneFixed") == 0) {
      // Parameter tuning: the settings file written, and the one of parameters held.
      const char*& target = arg[5] == '\0' ? tuneFile : tuneFixedFile;
      if (i + 1 < argc && isValue(argv[i + 1])) {
        target = argv[i + 1];
        i += 2;
        continue;
      }
      usage();
      return;
    }
    if (std::strcmp(arg, "-XdumpConsistent") == 0) {
      dumpConsistent = 1;
      i += 1;
      continue;
    }
    if (arg[0] == '-') {
      std::cerr << "Unknown option: " << arg << std::endl;
      usage();
      return;
    }
    modelPath = arg;
    if (i + 1 < argc) {
      extraArgs = argv + i + 1;
      extraArgCount = argc - i - 1;
    }
    break;
  }
  finalChecks();
}

void QorKalCommandLine::finalChecks() {
  if (projectMode && !tuneFile && extraArgCount > 1) {
    line("");
    line("Too many run configuration names with -p.");
    line("");
    usage();
    return;
  }
  if (tuneFixedFile && !tuneFile) {
    line("");
    line("Missing -tune, only -tuneFixed given.");
    line("");
    usage();
    return;
  }
  if ((benchFile || benchTracePrefix) && !benchSubject)
    benchSubject = extraArgCount > 0 ? extraArgs[0] : modelPath;
}

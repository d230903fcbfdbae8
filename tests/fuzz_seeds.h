// Seed inputs of the fuzz targets, taken from the tests' own samples, and a
// replay of them through a target's entry point (scripts/fuzz gathers the
// same files for a fuzzing run).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace kalfuzz {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Files below the source folders whose name ends with one of the endings, in name order.
inline std::vector<std::string> SeedFiles(std::initializer_list<const char*> folders,
                                          std::initializer_list<const char*> endings) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  for (const char* folder : folders) {
    fs::path root = fs::path(KAL_SOURCE_DIR) / folder;
    if (!fs::is_directory(root)) continue;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
      if (!e.is_regular_file()) continue;
      std::string name = e.path().string();
      for (const char* ending : endings) {
        std::string end = ending;
        if (name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0) {
          files.push_back(name);
          break;
        }
      }
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The bodies of the script blocks (execute, main, prepare) of a model text.
inline std::vector<std::string> ScriptBlocks(const std::string& model) {
  std::vector<std::string> blocks;
  for (const char* word : {"execute", "main", "prepare"}) {
    for (size_t at = model.find(word); at != std::string::npos; at = model.find(word, at + 1)) {
      size_t open = model.find('{', at);
      if (open == std::string::npos) break;
      int depth = 0;
      size_t k = open;
      for (; k < model.size(); ++k) {
        if (model[k] == '{') ++depth;
        if (model[k] == '}' && --depth == 0) break;
      }
      if (k < model.size()) blocks.push_back(model.substr(open + 1, k - open - 1));
    }
  }
  return blocks;
}

inline int Replay(const std::string& input) {
  return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

}  // namespace kalfuzz

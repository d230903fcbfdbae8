// links: kal_modelling
// Writes a settings-like XML document of 10^5 elements (about 8 MB) with
// the document writer, reads it back with the reader, and reports MB/s of
// each. The peer is libxml2's xmllint parsing the same file (--noout), when
// it is installed; the ratio is our read time over its time.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "modelling/xml/xml_document.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

}  // namespace

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::atol(argv[1]) : 100000;
  const std::string path = "/tmp/kal_bench_xml_" + std::to_string(::getpid()) + ".xml";

  QorXmlDocument doc;
  auto* root = new QorXmlElement("settings");
  doc.addNode(root);
  for (long c = 0; c < count / 1000 + 1; ++c) {
    auto* category = new QorXmlElement("category");
    category->addAttribute(QorXmlAttribute("name", ("group" + std::to_string(c)).c_str()));
    root->addChild(category);
    for (long i = c * 1000; i < (c + 1) * 1000 && i < count; ++i) {
      auto* setting = new QorXmlElement("setting");
      setting->addAttribute(QorXmlAttribute("name", ("parameter_" + std::to_string(i)).c_str()));
      setting->addAttribute(QorXmlAttribute("type", i % 2 ? "double" : "int"));
      setting->addAttribute(QorXmlAttribute("value", (std::to_string(i * 7 % 1000) + "&<>").c_str()));
      category->addChild(setting);
    }
  }

  auto t0 = Clock::now();
  std::string text;
  {
    std::ostringstream out;
    doc.write(out);
    text = out.str();
  }
  const double writeSeconds = seconds(t0);
  std::ofstream(path, std::ios::binary) << text;
  const double mb = static_cast<double>(text.size()) / (1024.0 * 1024.0);

  QorXmlDocument back;
  auto t1 = Clock::now();
  std::ifstream in(path, std::ios::binary);
  if (!back.read(in)) {
    std::printf("read failed: %s at %d:%d\n", back.getError().getName(), back.getError().line,
                back.getError().column);
    return 1;
  }
  const double readSeconds = seconds(t1);
  long settings = 0;
  for (QorXmlElement* c = back.getRootElement()->getElement("category"); c;
       c = back.getRootElement()->getElement("category", c))
    for (QorXmlElement* s = c->getElement("setting"); s; s = c->getElement("setting", s)) ++settings;
  if (settings != count) {
    std::printf("read %ld settings of %ld\n", settings, count);
    return 1;
  }

  std::printf("xml_document: %ld elements, %.1f MB\n", count, mb);
  std::printf("  write %.3f s, %.1f MB/s\n", writeSeconds, mb / writeSeconds);
  std::printf("  read  %.3f s, %.1f MB/s\n", readSeconds, mb / readSeconds);
  if (std::system("command -v xmllint > /dev/null 2>&1") == 0) {
    auto t2 = Clock::now();
    int status = std::system(("xmllint --noout '" + path + "'").c_str());
    const double peerSeconds = seconds(t2);
    if (status == 0)
      std::printf("  xmllint --noout %.3f s, %.1f MB/s; ratio (ours / xmllint) %.2f\n", peerSeconds,
                  mb / peerSeconds, readSeconds / peerSeconds);
  } else {
    std::printf("  xmllint not installed: no peer figure\n");
  }
  std::remove(path.c_str());
  return 0;
}

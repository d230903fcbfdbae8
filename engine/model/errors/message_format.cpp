#include "engine/model/errors/message_format.h"

#include <ostream>

#include "engine/model/catalog/number_writer.h"

std::ostream& QacLaPrintf(std::ostream& out, const char* format, QacLaFormatArgs args) {
  if (!format) return out;
  const QacLaFormatArg* next = args.begin();
  const QacLaFormatArg* end = args.end();
  auto take = [&](QacLaFormatArg::Kind kind) -> const QacLaFormatArg* {
    if (next == end) return nullptr;
    const QacLaFormatArg* a = next++;
    return a->kind() == kind ? a : nullptr;
  };
  const char* run = format;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    out.write(run, p - run);
    char d = p[1];
    if (d == '\0') {
      out << '%';
      return out;
    }
    ++p;
    run = p + 1;
    switch (d) {
      case 'd':
        if (const QacLaFormatArg* a = take(QacLaFormatArg::Long)) out << a->asLong();
        break;
      case 'f':
        if (const QacLaFormatArg* a = take(QacLaFormatArg::Double)) QacLaWriteFloat(out, a->asDouble());
        break;
      case 's':
        if (const QacLaFormatArg* a = take(QacLaFormatArg::String)) {
          if (a->asString()) {
            out << a->asString();
          } else {
            out.setstate(std::ios_base::badbit);
          }
        }
        break;
      case 'w':
        if (const QacLaFormatArg* a = take(QacLaFormatArg::Object)) a->asObject()->write(out);
        break;
      case '%':
        out << '%';
        break;
      default:
        out << '%' << d;
        break;
    }
  }
  out << run;
  return out;
}

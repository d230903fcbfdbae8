// "_QorKalDataOutputString": scripts write data-language text step by step,
// into a text kept in memory or into a file next to the model.
#include <fstream>
#include <string>

#include "language/instance/model.h"
#include "language/types/refcount.h"
#include "language/util/kal_utils.h"
#include "language/util/scoped_imbue.h"
#include "src/data/serializer.h"
#include "src/script/script_support.h"

namespace {

// A serializer over a file it owns; the file is kept to close it on request.
class FileDataWriter : public QorKalDataSerializerI {
public:
  FileDataWriter(QorEnvI* env, std::ofstream* file) : QorKalDataSerializerI(env, file, -1), _file(file) {}
  void close() {
    if (!_file->is_open()) return;
    _file->flush();
    _file->close();
  }

private:
  std::ofstream* _file;
};

QorKalDataSerializerI* serializerOf(void* record) {
  auto* object = static_cast<QorRttiEnvObjectI*>(QorKalScriptFactory::GetInnerCppPtr(record));
  if (!object || !object->isType(QorKalDataSerializerI::GetTypeInfo()))
    throw QorKalAssertFailed("script/proxies", __LINE__);
  return static_cast<QorKalDataSerializerI*>(object);
}

// Number of arguments and their kind for each method, in method order:
// 0 none, 1 integer, 2 number, 3 string.
struct MethodShape {
  int argc;
  int kind;
};
const MethodShape kShapes[] = {
    {1, 3}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
    {1, 1}, {1, 2}, {1, 3}, {1, 3}, {0, 0}, {0, 0}, {1, 1}, {1, 2}, {1, 3}, {0, 0}, {0, 0},
};

}  // namespace

QorKalScriptDataOutputStringClass::QorKalScriptDataOutputStringClass(QorEnvI* env) : QorKalScriptMainSuperClass(env) {}

const char* QorKalScriptDataOutputStringClass::getName() { return CLASS_QorKalDataOutputString; }

const char** QorKalScriptDataOutputStringClass::getMethodNames() {
  static const char* names[] = {"startElement",     "endElement",         "startArray",         "endArray",
                                "startIndexedArray", "endIndexedArray",   "startTuple",         "endTuple",
                                "startNamedTuple",  "endNamedTuple",      "startSet",           "endSet",
                                "setItemIntIndex",  "setItemNumIndex",    "setItemStringIndex", "setItemName",
                                "startItemTypleIndex", "endItemTypleIndex", "addIntItem",       "addNumItem",
                                "addStringItem",    "getString",          "close",              nullptr};
  return names;
}

QijStatus QorKalScriptDataOutputStringClass::construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv,
                                                       void*& object) {
  if (checkArity(name, argc, 0, 1)) return QIJ_STAT_ERROR;
  QorKalScriptFactory* factory = QorKalScriptFactory::GetScriptFactory(_vm);
  QorEnvI* env = factory->getEnv();
  QorKalDataSerializerI* serializer = nullptr;
  if (argc == 1) {
    char* path = nullptr;
    if (toCppString(argv[0], path)) return QIJ_STAT_ERROR;
    const QorKalModelI* model = factory->getKalModel();
    const char* source = model ? const_cast<QorKalModelI*>(model)->getSourceName() : nullptr;
    std::string file = source ? QorKalBuildSourceName(path, source) : std::string(path);
    // A file that cannot be opened loses what is written, as a failed stream does.
    auto* stream = new std::ofstream(file, std::ios::out | std::ios::trunc);
    // Numbers with a point, whatever the process locale.
    QorKalScopedImbue::SetImbue(*stream, "C");
    serializer = new (env) FileDataWriter(env, stream);
  } else {
    serializer = new (env) QorKalDataSerializerI(env, -1L);
    QorKalScopedImbue::SetImbue(serializer->getStringStream(), "C");
  }
  serializer->setVerbatimStrings(false);
  QorKalRefCountManager::IncrementOrNew(*serializer);
  object = factory->newInner(serializer, nullptr);
  return QIJ_STAT_OK;
}

QijStatus QorKalScriptDataOutputStringClass::callMethod(const QijHSymbolPtr& name, int index, void* object, int argc,
                                                        const QijHValuePtr* argv, QijHValuePtr& result) {
  QorKalDataSerializerI* out = serializerOf(object);
  if (index < 0 || index > 22) return QIJ_STAT_NOT_FOUND;
  const MethodShape& shape = kShapes[index];
  if (checkArity(name, argc, shape.argc, shape.argc)) return QIJ_STAT_ERROR;
  double number = 0;
  int integer = 0;
  char* text = nullptr;
  if (shape.kind == 1 && toCppInt(argv[0], integer)) return QIJ_STAT_ERROR;
  if (shape.kind == 2 && toCppDouble(argv[0], number)) return QIJ_STAT_ERROR;
  if (shape.kind == 3 && toCppString(argv[0], text)) return QIJ_STAT_ERROR;
  auto* file = dynamic_cast<FileDataWriter*>(out);
  switch (index) {
    case 0: out->startElement(text, 0); break;
    case 1: out->endElement(); break;
    case 2: out->startArray(); break;
    case 3: out->endArray(); break;
    case 4: out->startIndexedArray(); break;
    case 5: out->endIndexedArray(); break;
    case 6: out->startTuple(); break;
    case 7: out->endTuple(); break;
    case 8: out->startNamedTuple(); break;
    case 9: out->endNamedTuple(); break;
    case 10: out->startSet(); break;
    case 11: out->endSet(); break;
    case 12: out->setItemIntIndex(integer); break;
    case 13: out->setItemNumIndex(number); break;
    case 14: out->setItemStringIndex(text); break;
    case 15: out->setItemName(text); break;
    case 16: out->startItemTupleIndex(); break;
    case 17: out->endItemTupleIndex(); break;
    case 18: out->addIntItem(integer); break;
    case 19: out->addNumItem(number); break;
    case 20: out->addStringItem(text); break;
    case 21:
      if (file) {
        file->close();
        break;
      }
      return fromCppString(out->getStringStream().str().c_str(), result);
    default:
      if (!file) return QIJ_STAT_NOT_FOUND;
      file->close();
      break;
  }
  return QIJ_STAT_OK;
}

void QorKalScriptDataOutputStringClass::unlock(void* object) {
  if (!object) throw QorKalAssertFailed("script/proxies", __LINE__);
  if (QorKalScriptFactory::GetInnerCppPtr(object)) QorKalRefCountManager::Decrement(*serializerOf(object));
  QorKalScriptSuperClass::unlock(object);
}

// Name and user object of a goal or demon, made on first use.
#pragma once

class QacZTRManagerI;

class QacZTRExtension {
public:
  QacZTRExtension(QacZTRManagerI* manager, void* object, const char* name);

  const char* getName() const { return _name; }
  void* getObject() const { return _object; }
  // Reversible: the slot is recorded on the trail; the text is copied onto
  // the manager's reversible heap.
  void setName(QacZTRManagerI* manager, const char* name);
  void setObject(QacZTRManagerI* manager, void* object);

private:
  void* _object;
  const char* _name = nullptr;
};

// The name and object members shared by goals and demons, reached through a
// lazily created extension whose slot is trailed.
struct QacZTRExtensionHolder {
  static void setName(QacZTRManagerI* manager, QacZTRExtension*& slot, const char* name);
  static void setObject(QacZTRManagerI* manager, QacZTRExtension*& slot, void* object);
};

#include "engine/core/instance/callbacks.h"

#include "engine/core/instance/cpi.h"
#include "engine/core/instance/model_interface.h"
#include "engine/model/errors/reporter.h"

const char* QacUserCallbackConstants::GetTypeName(Type type) {
  static const char* const names[] = {"StartExtraction",         "EndExtraction", "StartSearch",
                                      "StartInitialPropagation", "EndInitialPropagation",
                                      "Periodic",                "ObjBound",      "Solution",
                                      "Proof",                   "EndSearch",     "Destruction",
                                      "StartSolve",              "EndSolve"};
  if (type < 0 || type > EndSolve) throw QacLaErrorReporter::exceptionUnknownUserCallbackType(type);
  return names[type];
}

long QacUserCallbackConstants::FindTypeFromInfo(long eventType) {
  static const long types[] = {StartExtraction, EndExtraction, StartInitialPropagation, EndInitialPropagation,
                               StartSearch,     Periodic,      Solution,                -1,
                               -1,              Proof,         ObjBound,                -1,
                               -1,              -1,            EndSearch};
  return eventType >= 0 && eventType <= 14 ? types[eventType] : -1;
}

void QacCPI::ModelCallback::invoke(QacCPI* instance, Type type) {
  if (QacModelInterface* model = instance->getModelInterface()) model->invokeUserCallback(_handle, type);
}

QacCPI::UserCallbackNode* QacCPI::addUserCallback(Callback* callback) { return _userCallbacks.append(callback); }

QacCPI::UserCallbackNode* QacCPI::findUserCallback(Callback* callback) const {
  for (UserCallbackNode* node = _userCallbacks.getHead(); node; node = node->next)
    if (node->item == callback) return node;
  return nullptr;
}

void QacCPI::removeUserCallback(UserCallbackNode* node) { _userCallbacks.unlink(node); }

void QacCPI::addModelCallback(void* handle) {
  void* block = _persistentAllocator.allocBlock(sizeof(ModelCallback));
  ModelCallback* callback = new (block) ModelCallback(handle);
  _modelCallbacks.append(addUserCallback(callback));
}

QacCPI::ModelCallbackNode* QacCPI::findModelCallback(void* handle) const {
  for (ModelCallbackNode* node = _modelCallbacks.getHead(); node; node = node->next)
    if (static_cast<ModelCallback*>(node->item->item)->getHandle() == handle) return node;
  return nullptr;
}

void QacCPI::dropModelCallback(ModelCallbackNode* node) {
  UserCallbackNode* userNode = node->item;
  ModelCallback* callback = static_cast<ModelCallback*>(userNode->item);
  callback->~ModelCallback();
  _persistentAllocator.freeBlock(callback, sizeof(ModelCallback));
  _userCallbacks.unlink(userNode);
  _modelCallbacks.unlink(node);
}

void QacCPI::removeModelCallback(void* handle) {
  ModelCallbackNode* node = findModelCallback(handle);
  if (!node) throw QacLaErrorReporter::exceptionUserCallbackNotFound();
  dropModelCallback(node);
}

void QacCPI::removeAllModelCallbacks() {
  while (ModelCallbackNode* node = _modelCallbacks.getHead()) dropModelCallback(node);
}

void QacCPI::removeAllCallbacks() {
  removeAllModelCallbacks();
  _userCallbacks.clear();
}

void QacCPI::invokeUserCallbacks(Type type) {
  if (_searchMode == 2) return;
  // Restores the flag also when a callback throws.
  struct Flag {
    long& flag;
    long saved;
    ~Flag() { flag = saved; }
  } flag{_inUserCallback, _inUserCallback};
  _inUserCallback = 1;
  for (UserCallbackNode* node = _userCallbacks.getHead(); node;) {
    UserCallbackNode* next = node->next;
    node->item->invoke(this, type);
    node = next;
  }
}

void QacCPI::invokeUserCallbacks(long eventType, const QacSearchInfo*) {
  long type = FindTypeFromInfo(eventType);
  if (type >= 0) invokeUserCallbacks(Type(type));
}

void QacCPI::invokeUserDestructionCallbacks() { invokeUserCallbacks(Destruction); }

// Call frames, their environments and profiler nodes as script values.
#include "src/script/debug_values.h"

#include <sstream>
#include <string>

#include "language/messages/location.h"
#include "script/runtime/hprim.h"
#include "script/runtime/message.h"
#include "script/runtime/vm.h"

namespace {

bool nameIs(const QijHSymbolPtr& name, const char* text) {
  const char* n = name ? name->getName() : nullptr;
  return n && std::string(n) == text;
}

void stringValue(QijVirtualMachine* vm, const std::string& text, QijHValuePtr& out) {
  out = new QijHString(vm, text.c_str(), static_cast<int>(text.size()));
}

}  // namespace

// ---- the current-frame function ----

QorKalScriptHGetCurrentFrameFunction::QorKalScriptHGetCurrentFrameFunction(QijVirtualMachine* vm)
    : QorKalScriptHNopValue(vm, "QorKalScriptHGetCurrentFrameFunction", "[function _GetCurrentFrame()]") {}

QijStatus QorKalScriptHGetCurrentFrameFunction::funcall(const QijHValuePtr&, int argc, const QijHValuePtr*,
                                                        QijHValuePtr& result) {
  if (argc >= 1) return _vm->returnError(RT_TOO_MANY_ARGS);
  QijCallFrame* frame = _vm->getCallFrame();
  if (!frame) result = _vm->_null;
  else result = new QorKalScriptHFrame(_vm, frame);
  return QIJ_STAT_OK;
}

// ---- frames ----

QorKalScriptHFrame::QorKalScriptHFrame(QijVirtualMachine* vm, QijCallFrame* frame)
    : QijHObjectObject(vm), _frame(frame), _serial(frame ? frame->serial : -1) {}

QijCallFrame* QorKalScriptHFrame::activeFrame() const {
  for (QijCallFrame* f = _vm->getCallFrame(); f; f = f->caller)
    if (f == _frame && f->serial == _serial) return f;
  return nullptr;
}

QijStatus QorKalScriptHFrame::getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  static const char* const fixed[] = {"lineNo", "sourceDesc", "funName", "previous", "env"};
  int which = -1;
  for (int i = 0; i < 5 && which < 0; ++i)
    if (nameIs(name, fixed[i])) which = i;
  if (which < 0) return QijHObjectObject::getNamedProperty(name, result);
  QijCallFrame* frame = activeFrame();
  if (!frame) {
    // The call has returned: nothing left to show.
    result = _vm->_null;
    return QIJ_STAT_OK;
  }
  switch (which) {
    case 0:
      result = new QijHNumber(_vm, frame->getLine());
      break;
    case 1: {
      std::ostringstream text;
      if (frame->thunk && frame->thunk->getSourceDesc()) frame->thunk->getSourceDesc()->printSourceDesc(text);
      stringValue(_vm, text.str(), result);
      break;
    }
    case 2: {
      QijHSymbolPtr fn;
      if (frame->thunk) frame->thunk->getFunctionName(fn);
      if (fn && fn->getName()) stringValue(_vm, fn->getName(), result);
      else result = _vm->_null;
      break;
    }
    case 3:
      if (frame->caller) result = new QorKalScriptHFrame(_vm, frame->caller);
      else result = _vm->_null;
      break;
    default:
      if (frame->environment) result = new QorKalScriptHFrameEnv(_vm, frame->environment);
      else result = _vm->_null;
      break;
  }
  return QIJ_STAT_OK;
}

// ---- frame environments ----

QorKalScriptHFrameEnv::QorKalScriptHFrameEnv(QijVirtualMachine* vm, const QijHEnvironmentPtr& environment)
    : QijHObjectObject(vm), _environment(environment) {}

void QorKalScriptHFrameEnv::map(QijMapFn fn) {
  QijHObjectObject::map(fn);
  fn(&_environment);
}

QijStatus QorKalScriptHFrameEnv::getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  if (nameIs(name, "object")) {
    result = _environment->getScope();
    if (!result) result = _vm->_null;
    return QIJ_STAT_OK;
  }
  if (nameIs(name, "that")) {
    QijHValuePtr* that = _environment->getThatU();
    result = that && *that ? *that : _vm->_null;
    return QIJ_STAT_OK;
  }
  if (nameIs(name, "args")) {
    QijArguments* args = _environment->getArguments();
    if (!args) {
      result = _vm->_null;
      return QIJ_STAT_OK;
    }
    return args->getArray(result);
  }
  if (nameIs(name, "parent")) {
    const QijHEnvironmentPtr& parent = _environment->getParent();
    if (parent) result = new QorKalScriptHFrameEnv(_vm, parent);
    else result = _vm->_null;
    return QIJ_STAT_OK;
  }
  return QijHObjectObject::getNamedProperty(name, result);
}

// ---- profiler nodes ----

QorKalScriptHProfilerNode::QorKalScriptHProfilerNode(QijVirtualMachine* vm, const QorKalDefaultProfilerI::Node* node)
    : QijHObjectObject(vm), _node(node) {}

QijStatus QorKalScriptHProfilerNode::getNamedProperty(const QijHSymbolPtr& name, QijHValuePtr& result) {
  const QorKalDefaultProfilerI::Node& n = *_node;
  if (nameIs(name, "next")) {
    if (n.isLast()) result = _vm->_null;
    else result = new QorKalScriptHProfilerNode(_vm, &n.getNext());
  } else if (nameIs(name, "firstChild")) {
    if (n.isLeaf()) result = _vm->_null;
    else result = new QorKalScriptHProfilerNode(_vm, &n.getFirstChild());
  } else if (nameIs(name, "name")) {
    if (n.getName()) stringValue(_vm, n.getName(), result);
    else result = _vm->_null;
  } else if (nameIs(name, "location")) {
    if (n.hasLocation()) {
      std::ostringstream text;
      text << n.getLocation();
      stringValue(_vm, text.str(), result);
    } else {
      result = _vm->_null;
    }
  } else if (nameIs(name, "section")) {
    const char* section = n.getSectionPropertyName();
    stringValue(_vm, section ? section : "", result);
  } else if (nameIs(name, "time")) {
    result = new QijHNumber(_vm, n.getTime());
  } else if (nameIs(name, "selfTime")) {
    result = new QijHNumber(_vm, n.getSelfTime());
  } else if (nameIs(name, "peakMemory")) {
    result = new QijHNumber(_vm, static_cast<double>(n.getPeakMemory()));
  } else if (nameIs(name, "localMemory")) {
    result = new QijHNumber(_vm, static_cast<double>(n.getLocalMemory()));
  } else if (nameIs(name, "count")) {
    result = new QijHNumber(_vm, static_cast<double>(n.getCount()));
  } else if (nameIs(name, "nodes")) {
    result = new QijHNumber(_vm, static_cast<double>(n.getNodes()));
  } else {
    return QijHObjectObject::getNamedProperty(name, result);
  }
  return QIJ_STAT_OK;
}

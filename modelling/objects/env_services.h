// Services of the environment that the model objects call through one place.
// The clone table and the decision-expression cache are the environment's.
// TEMPORARY: the expander, the extension records and the property sets stand
// in for the environment's own until the objects use those.
#pragma once

class QorEnvI;
class QorExtractableI;
class QorModelI;
class QorExtension;
class QorNamedPropertyI;
class QorNamedPropertySetI;

// Clone of x made for the target environment (the target's clone table).
QorExtractableI* QorCloneIn(QorEnvI* target, const QorExtractableI* x);
template <class T>
T* QorCloneOf(QorEnvI* target, const T* x) {
  return static_cast<T*>(QorCloneIn(target, x));
}
// Starts and ends one cloning pass; only the outermost pass clears the table.
long QorBeginCloning(QorEnvI* target);
void QorEndCloning(QorEnvI* target, long took);

// Decision-expression cache: -1 unknown, 0 or 1 recorded.
int QorLookupDecisionExpr(QorEnvI* env, const QorExtractableI* x);
void QorRecordDecisionExpr(QorEnvI* env, const QorExtractableI* x, bool value);
void QorForgetDecisionExpr(QorEnvI* env, const QorExtractableI* x);

// Hands x to the environment's expander (none yet: raises QorNotImplemented).
void QorExpandInto(QorEnvI* env, QorModelI* model, const QorExtractableI* x, const char* a, const char* b);

// Extension records: name, user object, property set.
const char* QorExtensionName(const QorExtension* ext);
void QorExtensionSetName(QorEnvI* env, QorExtension** ext, const char* name);
void* QorExtensionObject(const QorExtension* ext);
void QorExtensionSetObject(QorEnvI* env, QorExtension** ext, void* object);
void QorExtensionSetLocation(QorEnvI* env, QorExtension** ext, const char* file, int line);
QorNamedPropertySetI* QorExtensionProperties(const QorExtension* ext);
QorNamedPropertySetI* QorExtensionPropertiesOrMake(QorEnvI* env, QorExtension** ext);
void QorExtensionSetProperties(QorEnvI* env, QorExtension** ext, QorNamedPropertySetI* set);
void QorEndExtension(QorEnvI* env, QorExtension* ext);

// Property sets (a null set holds nothing).
bool QorPropertySetHas(QorNamedPropertySetI* set, const char* name);
QorNamedPropertyI* QorPropertySetGet(QorNamedPropertySetI* set, const char* name);
void QorPropertySetAdd(QorNamedPropertySetI* set, QorNamedPropertyI* p, bool clone);
void QorPropertySetAddAll(QorNamedPropertySetI* set, QorNamedPropertySetI* from);
void QorPropertySetRemove(QorNamedPropertySetI* set, const char* name);
void QorPropertySetRemove(QorNamedPropertySetI* set, QorNamedPropertyI* p);
long QorPropertySetGetInt(QorNamedPropertySetI* set, const char* name);
double QorPropertySetGetNum(QorNamedPropertySetI* set, const char* name);
void* QorPropertySetGetAny(QorNamedPropertySetI* set, const char* name);
const char* QorPropertySetGetString(QorNamedPropertySetI* set, const char* name);
void QorPropertySetSetInt(QorEnvI* env, QorNamedPropertySetI* set, const char* name, long v);
void QorPropertySetSetNum(QorEnvI* env, QorNamedPropertySetI* set, const char* name, double v);
void QorPropertySetSetAny(QorEnvI* env, QorNamedPropertySetI* set, const char* name, void* v);
void QorPropertySetSetString(QorEnvI* env, QorNamedPropertySetI* set, const char* name, const char* v);

// Services of the environment that the model objects call through one place.
// The clone table, the decision-expression cache and the expander are the
// environment's.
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

// Hands x to the environment's expander (QorNotImplemented when there is none).
void QorExpandInto(QorEnvI* env, QorModelI* model, const QorExtractableI* x, const char* a, const char* b);


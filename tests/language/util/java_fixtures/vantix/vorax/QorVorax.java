package vantix.vorax;

// Stand-in for the MIP library's wrapper of exceptions raised in callbacks.
public class QorVorax {
    public static class CallbackRethrowException extends RuntimeException {
        private final Throwable cause;

        public CallbackRethrowException(Throwable cause) {
            this.cause = cause;
        }

        public void rethrowException() throws Throwable {
            throw cause;
        }
    }
}

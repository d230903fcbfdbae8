package kaltest;

// Main class for the launch tests: keeps its arguments, fails on "fail".
public class Hello {
    public static void main(String[] args) {
        System.setProperty("kaltest.args", String.join("|", args));
        if (args.length > 0 && args[0].equals("fail")) {
            throw new IllegalArgumentException("bad first argument");
        }
    }

    // Wraps a cause the way callbacks of the MIP library do.
    public static RuntimeException wrapped(String message) {
        return new vantix.vorax.QorVorax.CallbackRethrowException(new IllegalStateException(message));
    }
}

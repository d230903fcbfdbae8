package extra;

/** Found only once a script added its folder to the class path. */
public class Greeter {
  public static String hello(String name) { return "hello from the added path, " + name; }
}

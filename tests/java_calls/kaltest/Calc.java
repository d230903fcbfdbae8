package kaltest;

import java.util.ArrayList;
import java.util.List;

/** Methods that scripts of the Java-call tests call. */
public class Calc {
  private int count;

  public Calc(int start) {
    count = start;
  }

  // results of each kind
  public static double add(double a, double b) { return a + b; }
  public static int twice(int n) { return 2 * n; }
  public static String greet(String name) { return "hello " + name; }
  public static boolean negate(boolean b) { return !b; }
  public static Object nothing() { return null; }
  public static void ignore(Object o) { }
  public static int[] squares(int n) {
    int[] r = new int[n];
    for (int i = 0; i < n; i++) r[i] = i * i;
    return r;
  }
  public static double[] halves(int n) {
    double[] r = new double[n];
    for (int i = 0; i < n; i++) r[i] = i / 2.0;
    return r;
  }
  public static boolean[] parities(int n) {
    boolean[] r = new boolean[n];
    for (int i = 0; i < n; i++) r[i] = i % 2 == 0;
    return r;
  }
  public static long[] longs() { return new long[] {1L, 2L}; }
  public static Object[] mixed() { return new Object[] {7, "seven", true, new Object[] {1.5}}; }
  public static Object same(Object o) { return o; }

  // what Java received: class names and values, arrays opened up
  public static String describe(Object o) {
    if (o == null) return "null";
    if (o instanceof Object[]) {
      StringBuilder s = new StringBuilder("[");
      for (Object item : (Object[]) o) {
        if (s.length() > 1) s.append(", ");
        s.append(describe(item));
      }
      return s.append("]").toString();
    }
    return o.getClass().getSimpleName() + ":" + o;
  }

  public static int total(int[] values) {
    int t = 0;
    for (int v : values) t += v;
    return t;
  }

  public static int size(List<?> items) { return items.size(); }

  // overloads told apart by the signature text
  public static String kind(int n) { return "int"; }
  public static String kind(double d) { return "double"; }

  public static double fail(String message) { throw new IllegalStateException(message); }

  // wrappers that the runner never made: their addresses must not be followed
  public static Object forgedModel() { return new vantix.kal.QorKalModel(4096L, true); }
  public static Object emptyModel() { return new vantix.kal.QorKalModel(0L, true); }

  // objects with methods of their own
  public static Calc counter(int start) { return new Calc(start); }
  public int next() { return ++count; }
  public int get() { return count; }
  public Calc add(int n) { count += n; return this; }
  public List<String> names() {
    List<String> l = new ArrayList<>();
    l.add("a");
    l.add("b");
    return l;
  }
  @Override public String toString() { return "Calc(" + count + ")"; }
}

package vantix.kal;

import java.io.File;
import java.lang.reflect.Array;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.net.MalformedURLException;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collection;
import java.util.Collections;
import java.util.Comparator;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * Calls Java methods for scripts. Arguments arrive as Double, String, Boolean,
 * Object[] (script arrays), wrappers of native objects, or objects that Java
 * gave earlier. A method is chosen by its name, the number of arguments and
 * how well each argument converts to its parameter; a non-empty signature
 * (a JNI descriptor such as "(II)I", or only its parameter part "(II)") picks
 * the overload exactly. A variable-arity method also takes its trailing
 * arguments one by one.
 */
public class QorKalExternalCall {
  private static final int NO = -1;

  /** Grows as scripts add paths; classes it loaded earlier stay loaded. */
  private static final class Loader extends URLClassLoader {
    Loader(ClassLoader parent) {
      super(new URL[0], parent);
    }

    void add(URL url) {
      addURL(url);
    }
  }

  private final Loader loader;

  public QorKalExternalCall() {
    ClassLoader parent = Thread.currentThread().getContextClassLoader();
    if (parent == null) parent = QorKalExternalCall.class.getClassLoader();
    loader = new Loader(parent);
  }

  public void addToClasspath(String path) throws MalformedURLException {
    loader.add(new File(path).getAbsoluteFile().toURI().toURL());
  }

  public Object callJava(Object target, String name, String signature, Object[] args)
      throws Throwable {
    if (target == null) throw new NullPointerException("no object to call " + name + " on");
    Class<?> c = target.getClass();
    Call call = choose(methods(c, name, false), c.getName(), name, signature, args);
    return invoke(accessible(call.method), target, call.method.getParameterTypes(), call.args);
  }

  public Object callStaticJava(String className, String name, String signature, Object[] args)
      throws Throwable {
    Class<?> c = Class.forName(className, true, loader);
    Call call = choose(methods(c, name, true), className, name, signature, args);
    return invoke(call.method, null, call.method.getParameterTypes(), call.args);
  }

  // The public methods of a class by name, static or not, in a fixed order;
  // kept per class so that repeated calls do not list them again.
  private static final ClassValue<Map<String, List<Method>>> METHODS =
      new ClassValue<Map<String, List<Method>>>() {
        @Override
        protected Map<String, List<Method>> computeValue(Class<?> c) {
          Map<String, List<Method>> byName = new HashMap<>();
          Method[] all = c.getMethods();
          Arrays.sort(all, Comparator.comparing(Method::toGenericString));
          for (Method m : all) {
            byName.computeIfAbsent(key(m.getName(), Modifier.isStatic(m.getModifiers())),
                k -> new ArrayList<>()).add(m);
          }
          return byName;
        }
      };

  private static String key(String name, boolean isStatic) {
    return isStatic ? "static " + name : name;
  }

  private static List<Method> methods(Class<?> c, String name, boolean isStatic) {
    List<Method> found = METHODS.get(c).get(key(name, isStatic));
    return found != null ? found : Collections.emptyList();
  }

  public static String exceptionToString(Throwable t) {
    while ((t instanceof InvocationTargetException || t instanceof ExceptionInInitializerError)
        && t.getCause() != null) {
      t = t.getCause();
    }
    return t.toString();
  }

  // ---- choosing the method

  /** A method and the arguments it takes, the trailing ones of a variable-arity call packed. */
  private static final class Call {
    final Method method;
    final Object[] args;

    Call(Method method, Object[] args) {
      this.method = method;
      this.args = args;
    }
  }

  // A variable-arity method called with its trailing arguments one by one
  // costs more than any call of fixed arity.
  private static final int SPREAD = 100;

  // The candidates all have the method's name.
  private static Call choose(List<Method> candidates, String owner, String name,
      String signature, Object[] args) throws NoSuchMethodException {
    if (args == null) args = new Object[0];
    Call best = null;
    int bestCost = Integer.MAX_VALUE;
    for (Method m : candidates) {
      if (signature != null && !signature.isEmpty() && !matches(m, signature)) continue;
      int n = m.getParameterCount();
      Object[] given = null;
      int extra = 0;
      if (n == args.length) {
        given = args;
      }
      int cost = given == null ? NO : cost(given, m.getParameterTypes());
      if (cost == NO && m.isVarArgs() && args.length >= n - 1) {
        given = Arrays.copyOf(args, n);
        given[n - 1] = Arrays.copyOfRange(args, n - 1, args.length);
        extra = SPREAD;
        cost = cost(given, m.getParameterTypes());
      }
      if (cost != NO && cost + extra < bestCost) {
        best = new Call(m, given);
        bestCost = cost + extra;
      }
    }
    if (best == null) {
      String what = candidates.isEmpty() ? "no such method " : "no method ";
      throw new NoSuchMethodException(what + owner + "." + name
          + (signature == null || signature.isEmpty() ? "" : signature)
          + " for arguments (" + describe(args) + ")");
    }
    return best;
  }

  private static int cost(Object[] args, Class<?>[] types) {
    int total = 0;
    for (int i = 0; i < args.length; i++) {
      int c = cost(args[i], types[i]);
      if (c == NO) return NO;
      total += c;
    }
    return total;
  }

  private static boolean matches(Method m, String signature) {
    StringBuilder s = new StringBuilder("(");
    for (Class<?> p : m.getParameterTypes()) s.append(descriptor(p));
    s.append(')');
    if (signature.equals(s.toString())) return true;
    return signature.equals(s.append(descriptor(m.getReturnType())).toString());
  }

  private static String descriptor(Class<?> c) {
    if (c.isArray()) return c.getName().replace('.', '/');
    if (c == void.class) return "V";
    if (c == int.class) return "I";
    if (c == long.class) return "J";
    if (c == double.class) return "D";
    if (c == float.class) return "F";
    if (c == boolean.class) return "Z";
    if (c == short.class) return "S";
    if (c == byte.class) return "B";
    if (c == char.class) return "C";
    return "L" + c.getName().replace('.', '/') + ";";
  }

  private static String describe(Object[] args) {
    StringBuilder s = new StringBuilder();
    for (Object a : args) {
      if (s.length() > 0) s.append(", ");
      s.append(a == null ? "null" : a.getClass().getSimpleName());
    }
    return s.toString();
  }

  // The cost of passing an argument as a parameter type: 0 exact, more for a
  // conversion, NO when it does not convert.
  private static int cost(Object arg, Class<?> type) {
    if (arg == null) return type.isPrimitive() ? NO : 0;
    if (arg instanceof Double) {
      double d = (Double) arg;
      if (type == double.class || type == Double.class) return 0;
      if (type == int.class || type == Integer.class) return fits(d, Integer.MIN_VALUE, Integer.MAX_VALUE) ? 1 : NO;
      if (type == long.class || type == Long.class) return fits(d, Long.MIN_VALUE, Long.MAX_VALUE) ? 2 : NO;
      if (type == float.class || type == Float.class) return 3;
      if (type == short.class || type == Short.class) return fits(d, Short.MIN_VALUE, Short.MAX_VALUE) ? 3 : NO;
      if (type == byte.class || type == Byte.class) return fits(d, Byte.MIN_VALUE, Byte.MAX_VALUE) ? 3 : NO;
    } else if (arg instanceof Boolean) {
      if (type == boolean.class) return 0;
    } else if (arg instanceof String) {
      if ((type == char.class || type == Character.class) && ((String) arg).length() == 1) return 1;
    } else if (arg instanceof Object[] && !type.isInstance(arg)) {
      Object[] items = (Object[]) arg;
      if (type.isArray()) {
        int total = 1;
        for (Object item : items) {
          int c = cost(item, type.getComponentType());
          if (c == NO) return NO;
          total += c;
        }
        return total;
      }
      if (type.isAssignableFrom(ArrayList.class)) return 3;
      return NO;
    }
    if (type.isPrimitive()) return NO;
    if (type.isInstance(arg)) return arg.getClass() == type ? 0 : 2;
    return NO;
  }

  private static boolean fits(double d, double low, double high) {
    return d == Math.rint(d) && d >= low && d <= high;
  }

  private static Object convert(Object arg, Class<?> type) {
    if (arg == null) return null;
    if (arg instanceof Double) {
      double d = (Double) arg;
      if (type == int.class || type == Integer.class) return (int) d;
      if (type == long.class || type == Long.class) return (long) d;
      if (type == float.class || type == Float.class) return (float) d;
      if (type == short.class || type == Short.class) return (short) d;
      if (type == byte.class || type == Byte.class) return (byte) d;
      return arg;
    }
    if (arg instanceof String && (type == char.class || type == Character.class)) {
      return ((String) arg).charAt(0);
    }
    if (arg instanceof Object[] && !type.isInstance(arg)) {
      Object[] items = (Object[]) arg;
      if (type.isArray()) {
        Class<?> component = type.getComponentType();
        Object array = Array.newInstance(component, items.length);
        for (int i = 0; i < items.length; i++) Array.set(array, i, convert(items[i], component));
        return array;
      }
      Collection<Object> list = new ArrayList<>(Arrays.asList(items));
      return list;
    }
    return arg;
  }

  private static Object invoke(Method m, Object target, Class<?>[] types, Object[] args)
      throws Throwable {
    Object[] converted = new Object[types.length];
    for (int i = 0; i < types.length; i++) converted[i] = convert(args[i], types[i]);
    try {
      return m.invoke(target, converted);
    } catch (InvocationTargetException e) {
      throw e.getCause() != null ? e.getCause() : e;
    }
  }

  // A public method of a class that is not public (an inner iterator, a
  // collection made by a factory) is called through the public type that
  // declares it.
  private static Method accessible(Method m) {
    if (Modifier.isPublic(m.getDeclaringClass().getModifiers())) return m;
    Method found = publicDeclaration(m.getDeclaringClass(), m);
    return found != null ? found : m;
  }

  private static Method publicDeclaration(Class<?> c, Method m) {
    if (c == null) return null;
    if (Modifier.isPublic(c.getModifiers())) {
      try {
        return c.getMethod(m.getName(), m.getParameterTypes());
      } catch (NoSuchMethodException e) {
        // look further up
      }
    }
    for (Class<?> i : c.getInterfaces()) {
      Method found = publicDeclaration(i, m);
      if (found != null) return found;
    }
    return publicDeclaration(c.getSuperclass(), m);
  }
}

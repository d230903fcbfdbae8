package vantix.kal;

/** A native element of the runner, as Java code receives it. */
public class QorKalElement extends QorKalNativeWrapper {
  public QorKalElement(long cPtr, boolean ownsMemory) {
    super(cPtr, ownsMemory);
  }

  public static long getCPtr(QorKalElement wrapper) {
    return pointerOf(wrapper);
  }
}

package vantix.kal;

/** A native model of the runner, as Java code receives it. */
public class QorKalModel extends QorKalNativeWrapper {
  public QorKalModel(long cPtr, boolean ownsMemory) {
    super(cPtr, ownsMemory);
  }

  public static long getCPtr(QorKalModel wrapper) {
    return pointerOf(wrapper);
  }
}

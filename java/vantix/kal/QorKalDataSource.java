package vantix.kal;

/** A native data source of the runner, as Java code receives it. */
public class QorKalDataSource extends QorKalNativeWrapper {
  public QorKalDataSource(long cPtr, boolean ownsMemory) {
    super(cPtr, ownsMemory);
  }

  public static long getCPtr(QorKalDataSource wrapper) {
    return pointerOf(wrapper);
  }
}

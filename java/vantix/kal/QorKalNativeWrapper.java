package vantix.kal;

/** Holds the address of a native cell handed over by the runner. */
abstract class QorKalNativeWrapper {
  private final long cPtr;
  private final boolean ownsMemory;

  QorKalNativeWrapper(long cPtr, boolean ownsMemory) {
    this.cPtr = cPtr;
    this.ownsMemory = ownsMemory;
  }

  static long pointerOf(QorKalNativeWrapper wrapper) {
    return wrapper == null ? 0 : wrapper.cPtr;
  }

  boolean ownsMemory() {
    return ownsMemory;
  }

  @Override
  public String toString() {
    return getClass().getSimpleName() + "@" + Long.toHexString(cPtr);
  }
}

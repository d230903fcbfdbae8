# JNI headers of the machine's JDK (the JVM itself is loaded at run time with
# dlopen, so nothing is linked).
find_path(KAL_JNI_INCLUDE_DIR jni.h
          HINTS $ENV{JAVA_HOME}/include
          PATHS /usr/lib/jvm/java-17-openjdk-amd64/include /usr/lib/jvm/default-java/include
          NO_DEFAULT_PATH)
if(KAL_JNI_INCLUDE_DIR)
  target_include_directories(${KAL_LAYER_TARGET} PUBLIC ${KAL_JNI_INCLUDE_DIR} ${KAL_JNI_INCLUDE_DIR}/linux)
else()
  message(FATAL_ERROR "jni.h not found: install a JDK (openjdk-17-jdk-headless) or set JAVA_HOME")
endif()

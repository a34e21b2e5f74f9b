# The Android side checked against a real JVM started inside the test program, with
# stand-in activities compiled from tests/android. Only one JVM can exist per process,
# so every JVM check lives in this one program (and ctest runs each test in its own).
if(NOT TARGET brightfall_android)
  return()
endif()
find_package(JNI COMPONENTS JVM)  # its imported targets are local to each directory
find_package(Java COMPONENTS Development)
if(NOT Java_JAVAC_EXECUTABLE)
  message(STATUS "javac not found: android_tests is not built")
  return()
endif()

set(_java_dir ${CMAKE_CURRENT_BINARY_DIR}/android_java)
set(_class_dir ${_java_dir}/classes)
# The stand-ins live at the very class path the game calls.
string(REPLACE "/" ";" _parts "${BRIGHTFALL_HOST_CLASS}")
list(POP_BACK _parts HOST_CLASS_NAME)
list(JOIN _parts "." _package)
list(JOIN _parts "/" _package_dir)
if(_package)
  set(HOST_PACKAGE_LINE "package ${_package};")
else()
  set(HOST_PACKAGE_LINE "")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/HostActivity.java.in ${_java_dir}/src/${BRIGHTFALL_HOST_CLASS}.java @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/BrokenActivities.java.in
  ${_java_dir}/src/${_package_dir}/BrokenActivities.java @ONLY)
set(_java_sources ${_java_dir}/src/${BRIGHTFALL_HOST_CLASS}.java ${_java_dir}/src/${_package_dir}/BrokenActivities.java)
set(_stamp ${_java_dir}/classes.stamp)
# --release keeps the classes loadable by whichever JDK's JVM FindJNI picked.
add_custom_command(OUTPUT ${_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_class_dir}
  COMMAND ${Java_JAVAC_EXECUTABLE} --release 11 -d ${_class_dir} ${_java_sources}
  COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
  DEPENDS ${_java_sources}
  COMMENT "Compiling the stand-in host activities")
add_custom_target(android_test_classes DEPENDS ${_stamp})

file(GLOB _android_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/jvm/*.cpp)
add_executable(android_tests ${_android_test_sources})
add_dependencies(android_tests android_test_classes)
target_link_libraries(android_tests PRIVATE brightfall_android brightfall_test_support brightfall_test_main JNI::JVM)
target_compile_definitions(android_tests PRIVATE BRIGHTFALL_JAVA_CLASS_DIR="${_class_dir}")
# Sanitizer settings for the JVM are built into the program (jvm/SanitizerOptions.cpp),
# so that they hold however it is run.
gtest_discover_tests(android_tests
  DISCOVERY_MODE PRE_TEST
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR})

// One JVM for the whole test program, started before the first test, with the stand-in
// host activities on its class path and JNI checking on. Its own output (warnings of
// -Xcheck:jni among them) is captured so that tests can insist on silence.
#pragma once
#include <jni.h>

#include <string>

namespace jvm {

/// The JVM of this process.
JavaVM* vm();
/// The main thread's environment in it.
JNIEnv* env();
/// Everything the JVM has printed since the last call, which forgets it.
std::string takeOutput();
/// Reads a static int field of a stand-in class (slash-separated class path).
int staticInt(const std::string& classPath, const char* field);
/// Calls the stand-in host activity's reset(), zeroing its counters.
void resetHost();
/// The class path of the stand-in host activity, the one the game is built with.
std::string hostClass();
/// A sibling class of the stand-in activity, such as hostClass() + "WithoutMethods".
std::string hostSibling(const char* suffix);

}  // namespace jvm

/*
 * Starts the program's JVM from a global test environment and keeps the VM and the main thread's
 * environment in file-level pointers. Whatever the JVM prints comes through a vfprintf hook into
 * one locked string, which takeOutput hands over and empties. The other helpers call Java through
 * the stored environment, so they belong on the main thread and work only once SetUp has run.
 */
#include "Jvm.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace jvm {

namespace {

JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;
// The JVM may print from threads of its own while a test takes the output.
std::mutex g_outputMutex;
std::string g_output;

jint JNICALL captureOutput(FILE*, const char* format, va_list args) {
    char buffer[2048];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    std::lock_guard<std::mutex> lock(g_outputMutex);
    // vsnprintf returns the length the whole text needs, not what it wrote: a message of 3000
    // characters returns 3000, but only 2047 are in the buffer. A negative result means a format
    // error and adds nothing.
    if (n > 0) g_output.append(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
    return n;
}

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The option below holds a pointer into this string, so it has to live until
        // JNI_CreateJavaVM returns.
        std::string classPath = std::string("-Djava.class.path=") + BRIGHTFALL_JAVA_CLASS_DIR;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xmx64m"), nullptr},
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureOutput)},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        // An option the JVM does not know makes startup fail instead of being dropped quietly.
        args.ignoreUnrecognized = JNI_FALSE;
        void* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, &env, &args), JNI_OK);
        g_env = static_cast<JNIEnv*>(env);
    }
    // The JVM is left to the process's end: DestroyJavaVM waits on threads for no gain here.
};

// Runs during static initialisation, before the tests start; the variable exists only to make the
// call happen. GoogleTest takes ownership of the environment.
const auto* const g_registered = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

}  // namespace

JavaVM* vm() { return g_vm; }

JNIEnv* env() { return g_env; }

std::string takeOutput() {
    std::lock_guard<std::mutex> lock(g_outputMutex);
    std::string out;
    // Swapping under the lock reads and empties in one step, so no line printed in between is
    // lost.
    out.swap(g_output);
    return out;
}

int staticInt(const std::string& classPath, const char* field) {
    jclass cls = g_env->FindClass(classPath.c_str());
    if (!cls) {
        // A failed FindClass leaves an exception pending, which would make the next JNI calls
        // invalid.
        g_env->ExceptionClear();
        ADD_FAILURE() << "no class " << classPath;
        return -1;
    }
    jfieldID id = g_env->GetStaticFieldID(cls, field, "I");
    int value = -1;
    if (id) {
        value = g_env->GetStaticIntField(cls, id);
    } else {
        g_env->ExceptionClear();
        ADD_FAILURE() << "no field " << field;
    }
    g_env->DeleteLocalRef(cls);
    return value;
}

void resetHost() {
    jclass cls = g_env->FindClass(hostClass().c_str());
    // An ASSERT leaves only this function; the calling test records the failure and carries on.
    ASSERT_NE(cls, nullptr);
    jmethodID reset = g_env->GetStaticMethodID(cls, "reset", "()V");
    ASSERT_NE(reset, nullptr);
    g_env->CallStaticVoidMethod(cls, reset);
    ASSERT_FALSE(g_env->ExceptionCheck());
    g_env->DeleteLocalRef(cls);
}

std::string hostClass() { return BRIGHTFALL_HOST_CLASS; }

std::string hostSibling(const char* suffix) { return hostClass() + suffix; }

}  // namespace jvm

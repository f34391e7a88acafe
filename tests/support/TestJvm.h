// One Java VM per test process for the JNI backend's tests, started on first use: it compiles the
// bridge's Java helpers together with the calling test's stand-in classes into the process's
// temporary folder (test processes that run no JNI test start none).
#pragma once

#if defined(GAME_BRIDGE_JNI)

#include <cstdlib>
#include <filesystem>
#include <jni.h>
#include <string>
#include <system_error>

// `testJavaDir` holds the test's own Java stand-ins; the first call decides for the process.
inline JavaVM* TestJvm(const std::string& testJavaDir) {
    static JavaVM* vm = [&testJavaDir] {
        const auto dir = std::filesystem::temp_directory_path() / "test_jvm_classes";
        std::filesystem::create_directories(dir);
        const std::string command = "javac -nowarn -d '" + dir.string() + "' $(find '" +
                                    std::string(GAME_BRIDGE_JAVA_DIR) + "' '" + testJavaDir +
                                    "' -name '*.java')";
        if (std::system(command.c_str()) != 0) {
            return static_cast<JavaVM*>(nullptr);
        }
        std::string classPath = "-Djava.class.path=" + dir.string();
        JavaVMOption options[] = {{classPath.data(), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        JavaVM* made = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            return static_cast<JavaVM*>(nullptr);
        }
        // The VM has read what it needs at start; classes load lazily, so the folder goes at exit.
        static const struct Cleanup {
            std::filesystem::path dir;
            ~Cleanup() {
                std::error_code ec;
                std::filesystem::remove_all(dir, ec);
            }
        } cleanup{dir};
        return made;
    }();
    return vm;
}

#endif

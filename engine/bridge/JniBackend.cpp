// The JNI backend. Every call runs inside its own local reference frame, every Java exception is
// logged and cleared (the call then answers null), and threads that are not attached to the VM
// attach on first use and detach when they end.
#include "engine/bridge/JniBackend.h"

#if defined(GAME_BRIDGE_JNI)

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace engine {
namespace {

struct Jni {
    JavaVM* vm = nullptr;
    jobject loader = nullptr; // global reference, or null for the system loader
    jclass bridge = nullptr;
    jmethodID load = nullptr, invoke = nullptr, getField = nullptr, newProxy = nullptr;
    jmethodID className = nullptr, utf8 = nullptr, string = nullptr;
    jclass objectClass = nullptr, stringClass = nullptr, integerClass = nullptr,
           longClass = nullptr;
    jclass booleanClass = nullptr, floatClass = nullptr, doubleClass = nullptr;
    jclass byteArrayClass = nullptr, stringArrayClass = nullptr;
    jmethodID intOf = nullptr, longOf = nullptr, boolOf = nullptr, floatOf = nullptr,
              doubleOf = nullptr;
    jmethodID intValue = nullptr, longValue = nullptr, boolValue = nullptr, floatValue = nullptr;
    jmethodID doubleValue = nullptr, toString = nullptr;
};

// Made once and kept for the process: the VM is never unloaded.
Jni* g_jni = nullptr;
std::mutex g_createMutex;
std::shared_ptr<JniBackend> g_backend;

std::mutex g_slotMutex;
std::unordered_map<jlong, std::shared_ptr<JavaProxy>> g_slots;
jlong g_nextSlot = 1;

// Detaches, when the thread ends, a thread that this backend attached.
struct Detacher {
    bool attached = false;
    ~Detacher() {
        if (attached && g_jni != nullptr) {
            g_jni->vm->DetachCurrentThread();
        }
    }
};

JNIEnv* Env() {
    JNIEnv* env = nullptr;
    const jint status = g_jni->vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) {
        return env;
    }
    if (status != JNI_EDETACHED) {
        return nullptr;
    }
    thread_local Detacher detacher;
#if defined(__ANDROID__)
    if (g_jni->vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
#else
    if (g_jni->vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
#endif
        Log::Error("bridge (JNI): cannot attach a thread to the VM");
        return nullptr;
    }
    detacher.attached = true;
    return env;
}

// After a conversion step: a Java exception there (out of memory) is cleared, so the next JNI call
// is legal; the value it made is then null and the call goes on with that.
void ClearConversionError(JNIEnv* env) {
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        Log::Error("bridge (JNI): a value could not be converted");
    }
}

std::string ToUtf8(JNIEnv* env, jstring s) {
    if (s == nullptr) {
        return {};
    }
    auto bytes =
        static_cast<jbyteArray>(env->CallStaticObjectMethod(g_jni->bridge, g_jni->utf8, s));
    if (bytes == nullptr || env->ExceptionCheck()) {
        env->ExceptionClear();
        return {};
    }
    const jsize n = env->GetArrayLength(bytes);
    std::string out(static_cast<size_t>(n), '\0');
    env->GetByteArrayRegion(bytes, 0, n, reinterpret_cast<jbyte*>(out.data()));
    ClearConversionError(env);
    env->DeleteLocalRef(bytes);
    return out;
}

jstring FromUtf8(JNIEnv* env, const std::string& s) {
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(s.size()));
    ClearConversionError(env);
    if (bytes == nullptr) {
        return nullptr;
    }
    env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(s.size()),
                            reinterpret_cast<const jbyte*>(s.data()));
    ClearConversionError(env);
    auto text =
        static_cast<jstring>(env->CallStaticObjectMethod(g_jni->bridge, g_jni->string, bytes));
    ClearConversionError(env);
    env->DeleteLocalRef(bytes);
    return text;
}

// Logs and clears a pending Java exception; true when there was one.
bool Failed(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    jthrowable error = env->ExceptionOccurred();
    env->ExceptionClear();
    auto text = static_cast<jstring>(env->CallObjectMethod(error, g_jni->toString));
    env->ExceptionClear();
    Log::Error("bridge (JNI): " + what + ": " + ToUtf8(env, text));
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(error);
    return true;
}

class JniObject final : public JavaObject {
public:
    JniObject(JNIEnv* env, jobject local) : ref_(env->NewGlobalRef(local)) {
        auto name = static_cast<jstring>(
            env->CallStaticObjectMethod(g_jni->bridge, g_jni->className, local));
        if (!Failed(env, "class name")) {
            className_ = ToUtf8(env, name);
        }
        env->DeleteLocalRef(name);
    }
    ~JniObject() override {
        if (JNIEnv* env = Env()) {
            env->DeleteGlobalRef(ref_);
        }
    }
    const std::string& ClassName() const override { return className_; }
    JavaValue Call(std::string_view method, const JavaArgs& args) override;
    using JavaObject::Call;
    JavaValue Get(std::string_view field) const override;

    jobject ref() const { return ref_; }

private:
    jobject ref_;
    std::string className_;
};

jobject Box(JNIEnv* env, jclass cls, jmethodID valueOf, auto value) {
    jobject boxed = env->CallStaticObjectMethod(cls, valueOf, value);
    ClearConversionError(env);
    return boxed;
}

// A new local reference for a value; null for Null and for what cannot cross.
jobject ToJava(JNIEnv* env, const JavaValue& v) {
    using K = JavaValue::Kind;
    switch (v.kind()) {
    case K::Null:
        return nullptr;
    case K::Bool:
        return Box(env, g_jni->booleanClass, g_jni->boolOf, static_cast<jboolean>(v.AsBool()));
    case K::Int:
        return Box(env, g_jni->integerClass, g_jni->intOf, static_cast<jint>(v.AsInt()));
    case K::Long:
        return Box(env, g_jni->longClass, g_jni->longOf, static_cast<jlong>(v.AsLong()));
    case K::Float:
        return Box(env, g_jni->floatClass, g_jni->floatOf, static_cast<jfloat>(v.AsFloat()));
    case K::Double:
        return Box(env, g_jni->doubleClass, g_jni->doubleOf, static_cast<jdouble>(v.AsDouble()));
    case K::String:
        return FromUtf8(env, v.AsString());
    case K::StringArray: {
        const auto& items = v.AsStringArray();
        jobjectArray array =
            env->NewObjectArray(static_cast<jsize>(items.size()), g_jni->stringClass, nullptr);
        ClearConversionError(env);
        if (array == nullptr) {
            return nullptr;
        }
        for (size_t i = 0; i < items.size(); ++i) {
            jstring s = FromUtf8(env, items[i]);
            env->SetObjectArrayElement(array, static_cast<jsize>(i), s);
            ClearConversionError(env);
            env->DeleteLocalRef(s);
        }
        return array;
    }
    case K::Bytes: {
        const auto& bytes = v.AsBytes();
        jbyteArray array = env->NewByteArray(static_cast<jsize>(bytes.size()));
        ClearConversionError(env);
        if (array == nullptr) {
            return nullptr;
        }
        env->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()),
                                reinterpret_cast<const jbyte*>(bytes.data()));
        ClearConversionError(env);
        return array;
    }
    case K::Object: {
        const JavaObjectRef& object = v.AsObject();
        if (auto* jni = dynamic_cast<JniObject*>(object.get())) {
            return env->NewLocalRef(jni->ref());
        }
        if (auto proxy = std::dynamic_pointer_cast<JavaProxy>(object)) {
            jlong slot;
            {
                std::lock_guard lock(g_slotMutex);
                slot = g_nextSlot++;
                g_slots[slot] = proxy;
            }
            jstring iface = FromUtf8(env, proxy->ClassName());
            jobject made = env->CallStaticObjectMethod(g_jni->bridge, g_jni->newProxy,
                                                       g_jni->loader, iface, slot);
            env->DeleteLocalRef(iface);
            if (Failed(env, "proxy for " + proxy->ClassName())) {
                std::lock_guard lock(g_slotMutex);
                g_slots.erase(slot);
                return nullptr;
            }
            return made;
        }
        Log::Error("bridge (JNI): " + object->ClassName() + " is not a Java object");
        return nullptr;
    }
    }
    return nullptr;
}

JavaValue FromJava(JNIEnv* env, jobject o) {
    if (o == nullptr) {
        return {};
    }
    const Jni& j = *g_jni;
    if (env->IsInstanceOf(o, j.stringClass)) {
        return JavaValue(ToUtf8(env, static_cast<jstring>(o)));
    }
    if (env->IsInstanceOf(o, j.integerClass)) {
        const auto v = static_cast<int32_t>(env->CallIntMethod(o, j.intValue));
        ClearConversionError(env);
        return JavaValue(v);
    }
    if (env->IsInstanceOf(o, j.longClass)) {
        const auto v = static_cast<int64_t>(env->CallLongMethod(o, j.longValue));
        ClearConversionError(env);
        return JavaValue(v);
    }
    if (env->IsInstanceOf(o, j.booleanClass)) {
        const bool v = env->CallBooleanMethod(o, j.boolValue) == JNI_TRUE;
        ClearConversionError(env);
        return JavaValue(v);
    }
    if (env->IsInstanceOf(o, j.floatClass)) {
        const auto v = static_cast<float>(env->CallFloatMethod(o, j.floatValue));
        ClearConversionError(env);
        return JavaValue(v);
    }
    if (env->IsInstanceOf(o, j.doubleClass)) {
        const auto v = static_cast<double>(env->CallDoubleMethod(o, j.doubleValue));
        ClearConversionError(env);
        return JavaValue(v);
    }
    if (env->IsInstanceOf(o, j.byteArrayClass)) {
        auto array = static_cast<jbyteArray>(o);
        std::vector<uint8_t> bytes(static_cast<size_t>(env->GetArrayLength(array)));
        env->GetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()),
                                reinterpret_cast<jbyte*>(bytes.data()));
        ClearConversionError(env);
        return JavaValue(std::move(bytes));
    }
    if (env->IsInstanceOf(o, j.stringArrayClass)) {
        auto array = static_cast<jobjectArray>(o);
        std::vector<std::string> items;
        const jsize n = env->GetArrayLength(array);
        for (jsize i = 0; i < n; ++i) {
            auto s = static_cast<jstring>(env->GetObjectArrayElement(array, i));
            ClearConversionError(env);
            items.push_back(ToUtf8(env, s));
            env->DeleteLocalRef(s);
        }
        return JavaValue(std::move(items));
    }
    return JavaValue(JavaObjectRef(std::make_shared<JniObject>(env, o)));
}

// One call of NativeBridge.invoke or getField inside its own local frame.
JavaValue CallBridge(jclass cls, jobject target, std::string_view member, const JavaArgs* args,
                     const std::string& what) {
    JNIEnv* env = Env();
    if (env == nullptr) {
        return {};
    }
    if (env->PushLocalFrame(static_cast<jint>(16 + (args != nullptr ? args->size() : 0))) != 0) {
        Failed(env, what);
        return {};
    }
    jstring name = FromUtf8(env, std::string(member));
    jobject result;
    if (args != nullptr) {
        jobjectArray array =
            env->NewObjectArray(static_cast<jsize>(args->size()), g_jni->objectClass, nullptr);
        ClearConversionError(env);
        if (array == nullptr) {
            env->PopLocalFrame(nullptr);
            return {};
        }
        for (size_t i = 0; i < args->size(); ++i) {
            jobject a = ToJava(env, (*args)[i]);
            env->SetObjectArrayElement(array, static_cast<jsize>(i), a);
            ClearConversionError(env);
            env->DeleteLocalRef(a);
        }
        result =
            env->CallStaticObjectMethod(g_jni->bridge, g_jni->invoke, cls, target, name, array);
    } else {
        result = env->CallStaticObjectMethod(g_jni->bridge, g_jni->getField, cls, target, name);
    }
    JavaValue out;
    if (!Failed(env, what)) {
        out = FromJava(env, result);
    }
    env->PopLocalFrame(nullptr);
    return out;
}

JavaValue JniObject::Call(std::string_view method, const JavaArgs& args) {
    return CallBridge(nullptr, ref_, method, &args, className_ + "." + std::string(method));
}

JavaValue JniObject::Get(std::string_view field) const {
    return CallBridge(nullptr, ref_, field, nullptr, className_ + "." + std::string(field));
}

class JniClass final : public JavaClassImpl {
public:
    JniClass(std::string name, jclass global) : JavaClassImpl(std::move(name)), cls_(global) {}
    ~JniClass() override {
        if (JNIEnv* env = Env()) {
            env->DeleteGlobalRef(cls_);
        }
    }
    JavaValue CallStatic(std::string_view method, const JavaArgs& args) override {
        return CallBridge(cls_, nullptr, method, &args, Name() + "." + std::string(method));
    }
    JavaValue GetStatic(std::string_view field) override {
        return CallBridge(cls_, nullptr, field, nullptr, Name() + "." + std::string(field));
    }

private:
    jclass cls_;
};

void JNICALL NativeInvoke(JNIEnv* env, jclass, jlong handle, jstring method, jobjectArray args) {
    std::shared_ptr<JavaProxy> proxy;
    {
        std::lock_guard lock(g_slotMutex);
        auto it = g_slots.find(handle);
        if (it == g_slots.end()) {
            return;
        }
        proxy = it->second;
    }
    const std::string name = ToUtf8(env, method);
    JavaArgs list;
    const jsize n = args != nullptr ? env->GetArrayLength(args) : 0;
    for (jsize i = 0; i < n; ++i) {
        jobject a = env->GetObjectArrayElement(args, i);
        ClearConversionError(env);
        list.push_back(FromJava(env, a));
        env->DeleteLocalRef(a);
    }
    proxy->Call(name, list); // queued for the main thread
    // The game object is let go of on the main thread, never here.
    MainThreadQueue::Post([done = std::move(proxy)] {});
}

void JNICALL NativeRelease(JNIEnv*, jclass, jlong handle) {
    std::shared_ptr<JavaProxy> proxy;
    {
        std::lock_guard lock(g_slotMutex);
        auto it = g_slots.find(handle);
        if (it == g_slots.end()) {
            return;
        }
        proxy = std::move(it->second);
        g_slots.erase(it);
    }
    MainThreadQueue::Post([done = std::move(proxy)] {});
}

jclass GlobalClass(JNIEnv* env, const char* name) {
    jclass local = env->FindClass(name);
    if (local == nullptr) {
        env->ExceptionClear();
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

// The helper classes through the application's loader (FindClass sees only system classes on a
// thread the VM did not start with the application).
jclass LoadAppClass(JNIEnv* env, jobject loader, const char* dotted, const char* slashed) {
    if (loader == nullptr) {
        return GlobalClass(env, slashed);
    }
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jmethodID loadClass =
        env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    jstring name = env->NewStringUTF(dotted);
    jobject local = env->CallObjectMethod(loader, loadClass, name);
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(loaderClass);
    if (env->ExceptionCheck() || local == nullptr) {
        env->ExceptionClear();
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

bool Setup(JNIEnv* env, JavaVM* vm, jobject loader) {
    auto j = std::make_unique<Jni>();
    j->vm = vm;
    j->loader = loader != nullptr ? env->NewGlobalRef(loader) : nullptr;
    j->bridge = LoadAppClass(env, j->loader, "com.brenvo.bridge.NativeBridge",
                             "com/brenvo/bridge/NativeBridge");
    jclass handler = LoadAppClass(env, j->loader, "com.brenvo.bridge.NativeInvocationHandler",
                                  "com/brenvo/bridge/NativeInvocationHandler");
    if (j->bridge == nullptr || handler == nullptr) {
        Log::Error("bridge (JNI): the helper classes com.brenvo.bridge.* are missing");
        return false;
    }
    const JNINativeMethod natives[] = {
        {const_cast<char*>("nativeInvoke"),
         const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)V"),
         reinterpret_cast<void*>(&NativeInvoke)},
        {const_cast<char*>("nativeRelease"), const_cast<char*>("(J)V"),
         reinterpret_cast<void*>(&NativeRelease)},
    };
    const bool registered = env->RegisterNatives(handler, natives, 2) == 0;
    env->DeleteGlobalRef(handler);
    if (!registered) {
        env->ExceptionClear();
        Log::Error("bridge (JNI): cannot register the proxy handler's natives");
        return false;
    }
    auto m = [&](const char* name, const char* sig) {
        return env->GetStaticMethodID(j->bridge, name, sig);
    };
    j->load = m("load", "(Ljava/lang/ClassLoader;Ljava/lang/String;)Ljava/lang/Class;");
    j->invoke = m("invoke", "(Ljava/lang/Class;Ljava/lang/Object;Ljava/lang/String;[Ljava/lang/"
                            "Object;)Ljava/lang/Object;");
    j->getField =
        m("getField", "(Ljava/lang/Class;Ljava/lang/Object;Ljava/lang/String;)Ljava/lang/Object;");
    j->newProxy = m("newProxy", "(Ljava/lang/ClassLoader;Ljava/lang/String;J)Ljava/lang/Object;");
    j->className = m("className", "(Ljava/lang/Object;)Ljava/lang/String;");
    j->utf8 = m("utf8", "(Ljava/lang/String;)[B");
    j->string = m("string", "([B)Ljava/lang/String;");

    j->objectClass = GlobalClass(env, "java/lang/Object");
    j->stringClass = GlobalClass(env, "java/lang/String");
    j->integerClass = GlobalClass(env, "java/lang/Integer");
    j->longClass = GlobalClass(env, "java/lang/Long");
    j->booleanClass = GlobalClass(env, "java/lang/Boolean");
    j->floatClass = GlobalClass(env, "java/lang/Float");
    j->doubleClass = GlobalClass(env, "java/lang/Double");
    j->byteArrayClass = GlobalClass(env, "[B");
    j->stringArrayClass = GlobalClass(env, "[Ljava/lang/String;");
    j->intOf = env->GetStaticMethodID(j->integerClass, "valueOf", "(I)Ljava/lang/Integer;");
    j->longOf = env->GetStaticMethodID(j->longClass, "valueOf", "(J)Ljava/lang/Long;");
    j->boolOf = env->GetStaticMethodID(j->booleanClass, "valueOf", "(Z)Ljava/lang/Boolean;");
    j->floatOf = env->GetStaticMethodID(j->floatClass, "valueOf", "(F)Ljava/lang/Float;");
    j->doubleOf = env->GetStaticMethodID(j->doubleClass, "valueOf", "(D)Ljava/lang/Double;");
    j->intValue = env->GetMethodID(j->integerClass, "intValue", "()I");
    j->longValue = env->GetMethodID(j->longClass, "longValue", "()J");
    j->boolValue = env->GetMethodID(j->booleanClass, "booleanValue", "()Z");
    j->floatValue = env->GetMethodID(j->floatClass, "floatValue", "()F");
    j->doubleValue = env->GetMethodID(j->doubleClass, "doubleValue", "()D");
    j->toString = env->GetMethodID(j->objectClass, "toString", "()Ljava/lang/String;");
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        return false;
    }
    g_jni = j.release();
    return true;
}

} // namespace

std::shared_ptr<JniBackend> JniBackend::Create(JavaVM* vm, jobject classLoader) {
    std::lock_guard lock(g_createMutex);
    if (g_backend) {
        return g_backend;
    }
    JNIEnv* env = nullptr;
    if (vm == nullptr || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        Log::Error("bridge (JNI): Create needs a thread attached to the VM");
        return nullptr;
    }
    if (!Setup(env, vm, classLoader)) {
        return nullptr;
    }
    g_backend = std::make_shared<JniBackend>();
    return g_backend;
}

std::shared_ptr<JavaClassImpl> JniBackend::FindClass(std::string_view name) {
    static std::mutex cacheMutex;
    static std::map<std::string, std::shared_ptr<JavaClassImpl>, std::less<>> cache;
    {
        std::lock_guard lock(cacheMutex);
        if (auto it = cache.find(name); it != cache.end()) {
            return it->second;
        }
    }
    JNIEnv* env = Env();
    if (env == nullptr) {
        return nullptr;
    }
    jstring text = FromUtf8(env, std::string(name));
    auto local = static_cast<jclass>(
        env->CallStaticObjectMethod(g_jni->bridge, g_jni->load, g_jni->loader, text));
    env->DeleteLocalRef(text);
    if (Failed(env, "class " + std::string(name)) || local == nullptr) {
        return nullptr;
    }
    auto cls = std::make_shared<JniClass>(std::string(name),
                                          static_cast<jclass>(env->NewGlobalRef(local)));
    env->DeleteLocalRef(local);
    std::lock_guard lock(cacheMutex);
    return cache.emplace(std::string(name), cls).first->second;
}

size_t JniBackend::LiveProxyCount() {
    std::lock_guard lock(g_slotMutex);
    return g_slots.size();
}

} // namespace engine

#endif

// Building blocks of the desktop stand-ins: classes and objects whose members are tables of
// handlers checked against their Java signatures, and a record of every call made into them.
#pragma once

#include "engine/bridge/JavaClass.h"
#include "engine/bridge/JavaObject.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct DesktopCall {
    std::string className;
    std::string method;
    JavaArgs args;
};

// Thread-safe.
class DesktopCallLog {
public:
    void Record(DesktopCall call);
    std::vector<DesktopCall> Snapshot() const;
    size_t Count(std::string_view className, std::string_view method) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<DesktopCall> calls_;
};

// The parameter kinds of a Java method. A null argument is accepted wherever Java takes a
// reference (String, arrays, objects), as JNI accepts it.
using JavaSignature = std::vector<JavaValue::Kind>;
bool ArgsMatch(const JavaArgs& args, const JavaSignature& signature);

// Methods by name and signature (overloads allowed) and fields by name. Filled when the stand-in
// is made and read-only afterwards, so lookups need no lock.
class DesktopMembers {
public:
    using Method = std::function<JavaValue(const JavaArgs&)>;

    void Define(std::string name, JavaSignature signature, Method method);
    void DefineField(std::string name, JavaValue value);

    const Method* Find(std::string_view name, const JavaArgs& args) const;
    const JavaValue* Field(std::string_view name) const;

private:
    struct Overload {
        JavaSignature signature;
        Method method;
    };
    std::map<std::string, std::vector<Overload>, std::less<>> methods_;
    std::map<std::string, JavaValue, std::less<>> fields_;
};

class DesktopObject : public JavaObject {
public:
    DesktopObject(std::string className, const std::shared_ptr<DesktopCallLog>& log)
        : className_(std::move(className)), log_(log) {}

    const std::string& ClassName() const override { return className_; }
    JavaValue Call(std::string_view method, const JavaArgs& args) override;
    using JavaObject::Call;
    JavaValue Get(std::string_view field) const override;

protected:
    DesktopMembers members_;

private:
    std::string className_;
    // Weak: the record holds the arguments of calls, objects among them, so a strong reference
    // back would keep both alive. Calls made after the record is gone are not recorded.
    std::weak_ptr<DesktopCallLog> log_;
};

class DesktopClass : public JavaClassImpl {
public:
    DesktopClass(std::string name, const std::shared_ptr<DesktopCallLog>& log)
        : JavaClassImpl(std::move(name)), log_(log) {}

    JavaValue CallStatic(std::string_view method, const JavaArgs& args) override;
    JavaValue GetStatic(std::string_view field) override;

    DesktopMembers& members() { return members_; }

private:
    DesktopMembers members_;
    std::weak_ptr<DesktopCallLog> log_; // see DesktopObject
};

} // namespace engine

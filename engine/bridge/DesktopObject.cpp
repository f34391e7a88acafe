// Stand-in members and the call record.
#include "engine/bridge/DesktopObject.h"

#include "engine/base/Log.h"

namespace engine {
namespace {

// Dispatches calls by method name and argument kinds to handlers stored in tables. A call is
// recorded first, then matched against the overloads of its name and run; without a match an error
// is logged and an empty value returned. Field reads that miss the table fall back to the base
// class. The call record has its own lock, while the tables are read without one and must be
// filled before use. IsReference names the kinds for which ArgsMatch lets a null through.
bool IsReference(JavaValue::Kind kind) {
    using K = JavaValue::Kind;
    return kind == K::String || kind == K::StringArray || kind == K::Bytes || kind == K::Object;
}

// Lists the kinds of the arguments rather than their values, since the kinds decide whether an
// overload matches.
std::string Describe(std::string_view owner, std::string_view method, const JavaArgs& args) {
    std::string text = std::string(owner) + "." + std::string(method) + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        text += (i > 0 ? ", " : "") + std::string(JavaValue::KindName(args[i].kind()));
    }
    return text + ")";
}

} // namespace

void DesktopCallLog::Record(DesktopCall call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

// Returns a copy, so the caller can walk it while other threads go on recording.
std::vector<DesktopCall> DesktopCallLog::Snapshot() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// Counts calls whatever their arguments, including those that found no handler, because recording
// comes before the lookup.
size_t DesktopCallLog::Count(std::string_view className, std::string_view method) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const DesktopCall& call : calls_) {
        n += call.className == className && call.method == method ? 1 : 0;
    }
    return n;
}

void DesktopCallLog::Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

bool ArgsMatch(const JavaArgs& args, const JavaSignature& signature) {
    if (args.size() != signature.size()) {
        return false;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        const JavaValue::Kind kind = args[i].kind();
        // Kinds must be equal, with no conversion between them, except for null: {String, Object}
        // accepts a null in either place, but a number parameter does not.
        if (kind != signature[i] && !(kind == JavaValue::Kind::Null && IsReference(signature[i]))) {
            return false;
        }
    }
    return true;
}

// Adds an overload and keeps the earlier ones, whereas DefineField replaces the value of a name
// already defined.
void DesktopMembers::Define(std::string name, JavaSignature signature, Method method) {
    methods_[std::move(name)].push_back(Overload{std::move(signature), std::move(method)});
}

void DesktopMembers::DefineField(std::string name, JavaValue value) {
    fields_[std::move(name)] = std::move(value);
}

// The result points into the table, so a later Define for the same name could leave it dangling.
const DesktopMembers::Method* DesktopMembers::Find(std::string_view name,
                                                   const JavaArgs& args) const {
    auto it = methods_.find(name);
    if (it == methods_.end()) {
        return nullptr;
    }
    // The first match in order of definition wins, which matters when a null argument fits several
    // overloads.
    for (const Overload& overload : it->second) {
        if (ArgsMatch(args, overload.signature)) {
            return &overload.method;
        }
    }
    return nullptr;
}

const JavaValue* DesktopMembers::Field(std::string_view name) const {
    auto it = fields_.find(name);
    return it != fields_.end() ? &it->second : nullptr;
}

JavaValue DesktopObject::Call(std::string_view method, const JavaArgs& args) {
    // Recorded before the handler runs, so calls made from inside the handler come later in the
    // record.
    if (auto log = log_.lock()) {
        log->Record(DesktopCall{className_, std::string(method), args});
    }
    if (const DesktopMembers::Method* m = members_.Find(method, args)) {
        return (*m)(args);
    }
    Log::Error("bridge: no method " + Describe(className_, method, args));
    return {};
}

JavaValue DesktopObject::Get(std::string_view field) const {
    if (const JavaValue* v = members_.Field(field)) {
        return *v;
    }
    return JavaObject::Get(field);
}

JavaValue DesktopClass::CallStatic(std::string_view method, const JavaArgs& args) {
    if (auto log = log_.lock()) {
        log->Record(DesktopCall{Name(), std::string(method), args});
    }
    if (const DesktopMembers::Method* m = members_.Find(method, args)) {
        return (*m)(args);
    }
    Log::Error("bridge: no static method " + Describe(Name(), method, args));
    return {};
}

JavaValue DesktopClass::GetStatic(std::string_view field) {
    if (const JavaValue* v = members_.Field(field)) {
        return *v;
    }
    return JavaClassImpl::GetStatic(field);
}

} // namespace engine

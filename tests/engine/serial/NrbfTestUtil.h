// Helpers for the format tests: fixture bytes, a byte builder for hand-made streams, and a deep
// comparison of two object graphs.
#pragma once

#include "engine/serial/NrbfModel.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace nrbftest {

// Loads fixture files, assembles streams byte by byte and compares object graphs. A Bytes chain
// appends to one vector in call order, so the chain reads like the stream it makes. GraphEq walks
// two graphs in step from their roots, going through Val and back into itself for nested nodes,
// while a set of visited pairs ends cycles and diff records where the graphs first part. It keeps
// both between calls, so each comparison needs a fresh GraphEq.
inline std::vector<uint8_t> Fixture(const std::string& name) {
    std::ifstream in(std::string(GAME_FIXTURES_DIR) + "/archives/" + name, std::ios::binary);
    // A file that can't be opened gives an empty vector, not an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian byte builder for hand-made streams.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& u8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Bytes& i32(int32_t v) {
        uint8_t t[4];
        // Copies the host's own byte order, so the result is little-endian on a little-endian
        // host.
        std::memcpy(t, &v, 4);
        b.insert(b.end(), t, t + 4);
        return *this;
    }
    Bytes& i64(int64_t v) {
        uint8_t t[8];
        std::memcpy(t, &v, 8);
        b.insert(b.end(), t, t + 8);
        return *this;
    }
    // Writes a length prefix of seven bits per byte, low bits first, with the high bit set while
    // more follow: a size of 300 becomes AC 02. An empty string is the single byte 0.
    Bytes& str(const std::string& s) {
        uint32_t n = static_cast<uint32_t>(s.size());
        while (n >= 0x80) {
            b.push_back(static_cast<uint8_t>(n | 0x80));
            n >>= 7;
        }
        b.push_back(static_cast<uint8_t>(n));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& raw(std::initializer_list<uint8_t> v) {
        b.insert(b.end(), v);
        return *this;
    }
    // Stream header with root id 1, version 1.0.
    Bytes& header() { return u8(0).i32(1).i32(-1).i32(1).i32(0); }
};

// Structural equality of the graphs reachable from a and b (ids ignored, cycles allowed).
class GraphEq {
public:
    // Empty until a check fails, then the path and reason of the first mismatch.
    std::string diff;
    bool operator()(const engine::nrbf::Node* a, const engine::nrbf::Node* b,
                    const std::string& path = "root") {
        using namespace engine::nrbf;
        // Has to come first, as the code below dereferences both nodes. Two nulls are equal.
        if (!a || !b) {
            return Check(a == b, path + ": null vs object");
        }
        // A pair met again counts as equal, because its first visit does the comparing and any
        // difference found there fails the whole walk. Sharing itself is not compared: one string
        // used twice in a matches two equal copies in b.
        if (!seen_.insert({a, b}).second) {
            return true;
        }
        if (!Check(a->kind == b->kind, path + ": kinds differ")) {
            return false;
        }
        if (a->kind == NodeKind::String) {
            return Check(static_cast<const StringObject*>(a)->text ==
                             static_cast<const StringObject*>(b)->text,
                         path + ": strings differ");
        }
        if (a->kind == NodeKind::Class) {
            auto* x = static_cast<const ClassObject*>(a);
            auto* y = static_cast<const ClassObject*>(b);
            if (!Check(x->layout->name == y->layout->name &&
                           x->layout->library == y->layout->library &&
                           x->layout->memberNames == y->layout->memberNames &&
                           x->layout->memberTypes == y->layout->memberTypes &&
                           x->isValueType == y->isValueType,
                       path + ": class layouts differ (" + std::string(x->layout->name) + ")")) {
                return false;
            }
            // Bounded by x alone, so both objects must hold one value per layout member.
            for (size_t i = 0; i < x->values.size(); ++i) {
                if (!Val(x->values[i], y->values[i],
                         path + "." + std::string(x->layout->memberNames[i]))) {
                    return false;
                }
            }
            return true;
        }
        auto* x = static_cast<const ArrayObject*>(a);
        auto* y = static_cast<const ArrayObject*>(b);
        // Equal value counts keep the loop below inside y.
        if (!Check(x->shape == y->shape && x->lengths == y->lengths &&
                       x->lowerBounds == y->lowerBounds && x->elementType == y->elementType &&
                       x->values.size() == y->values.size(),
                   path + ": arrays differ")) {
            return false;
        }
        for (size_t i = 0; i < x->values.size(); ++i) {
            if (!Val(x->values[i], y->values[i], path + "[" + std::to_string(i) + "]")) {
                return false;
            }
        }
        return true;
    }

private:
    bool Check(bool ok, const std::string& why) {
        if (!ok && diff.empty()) {
            diff = why;
        }
        return ok;
    }
    bool Val(const engine::nrbf::Value& a, const engine::nrbf::Value& b, const std::string& path) {
        using K = engine::nrbf::Value::Kind;
        if (!Check(a.kind == b.kind, path + ": value kinds differ")) {
            return false;
        }
        // Compares raw bits rather than numbers, so a NaN equals itself if its payload is the
        // same.
        if (a.kind == K::Primitive) {
            if (!Check(a.type == b.type && a.bits == b.bits, path + ": primitives differ")) {
                return false;
            }
            // A primitive may carry a node as well, as a Decimal does with its text.
            if (a.node || b.node) {
                return (*this)(a.node, b.node, path);
            }
            return true;
        }
        return a.kind == K::Null || (*this)(a.node, b.node, path);
    }
    std::set<std::pair<const engine::nrbf::Node*, const engine::nrbf::Node*>> seen_;
};

} // namespace nrbftest

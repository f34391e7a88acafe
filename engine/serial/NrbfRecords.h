// Record type bytes and fixed values of the format, shared by the reader and the writer.
#pragma once

#include <cstdint>

namespace engine::nrbf {

namespace Rec {
constexpr uint8_t SerializedStreamHeader = 0;
constexpr uint8_t ClassWithId = 1;
constexpr uint8_t SystemClassWithMembers = 2;
constexpr uint8_t ClassWithMembers = 3;
constexpr uint8_t SystemClassWithMembersAndTypes = 4;
constexpr uint8_t ClassWithMembersAndTypes = 5;
constexpr uint8_t BinaryObjectString = 6;
constexpr uint8_t BinaryArray = 7;
constexpr uint8_t MemberPrimitiveTyped = 8;
constexpr uint8_t MemberReference = 9;
constexpr uint8_t ObjectNull = 10;
constexpr uint8_t MessageEnd = 11;
constexpr uint8_t BinaryLibrary = 12;
constexpr uint8_t ObjectNullMultiple256 = 13;
constexpr uint8_t ObjectNullMultiple = 14;
constexpr uint8_t ArraySinglePrimitive = 15;
constexpr uint8_t ArraySingleObject = 16;
constexpr uint8_t ArraySingleString = 17;
} // namespace Rec

// A DateTime's 64 bits: ticks in the low 62, the kind in the top two.
constexpr uint64_t DateTimeTicksMask = 0x3FFFFFFFFFFFFFFFull;
constexpr uint64_t DateTimeMaxTicks = 3'155'378'975'999'999'999ull;

} // namespace engine::nrbf

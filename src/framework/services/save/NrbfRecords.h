#pragma once
// Record kinds of the binary stream (internal to the reader and the writer).
#include <cstdint>

#include "framework/services/save/Nrbf.h"

namespace org::quorvel::framework::services::nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// Fills the member types of a class record written without them, from the registered layouts;
// false when the class is not known.
bool KnownMemberTypes(ClassShape& shape);

}  // namespace org::quorvel::framework::services::nrbf

// The binary record reader and writer: every record kind round-trips, files made by the .NET
// formatter decode, and damaged input fails cleanly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "StorageTest.h"
#include "framework/progress/UserData.h"
#include "framework/services/save/Nrbf.h"

namespace nrbf = org::quorvel::framework::services::nrbf;
using nrbf::PrimitiveType;
using nrbf::TypeInfo;
using nrbf::Value;
using storage_test::DataFile;
using storage_test::ReadAll;

namespace {

// Declared ahead because SameNode and SameValue call each other. The default depth lets tests
// start a comparison at zero.
bool SameValue(const Value& a, const Value& b, int depth = 0);

// Classes must agree in name and member names, arrays in element type. Declared member types are
// not compared, but a differing primitive still shows up when SameValue looks at the values
// themselves.
bool SameNode(const nrbf::Node& a, const nrbf::Node& b, int depth) {
    if (a.kind != b.kind || a.values.size() != b.values.size()) return false;
    if (a.kind == nrbf::Node::Kind::Class) {
        if (a.shape->name != b.shape->name || a.shape->memberNames != b.shape->memberNames) return false;
    } else if (a.elementType.binaryType != b.elementType.binaryType || a.elementType.className != b.elementType.className) {
        return false;
    }
    // The sizes were found equal above, so the same index is valid in both nodes.
    for (std::size_t k = 0; k < a.values.size(); ++k) {
        if (!SameValue(a.values[k], b.values[k], depth + 1)) return false;
    }
    return true;
}

bool SameValue(const Value& a, const Value& b, int depth) {
    // The depth limit ends the walk on a graph that refers back to itself. Anything nested deeper
    // than 20 counts as different, so a test document has to stay shallower than that.
    if (depth > 20 || a.kind != b.kind) return false;
    switch (a.kind) {
        case Value::Kind::Null: return true;
        case Value::Kind::Bool:
        case Value::Kind::Int: return a.i == b.i && a.primitive == b.primitive;
        case Value::Kind::UInt: return a.u == b.u && a.primitive == b.primitive;
        case Value::Kind::Double: return a.d == b.d && a.primitive == b.primitive;
        case Value::Kind::String: return a.s == b.s;
        case Value::Kind::Node: return SameNode(*a.node, *b.node, depth);
        // An unresolved reference never matches, not even another one, so a comparison succeeds
        // only on documents whose references have been turned into nodes.
        case Value::Kind::Ref: return false;
    }
    return false;
}

std::size_t Occurrences(const std::vector<std::uint8_t>& bytes, std::string_view text) {
    std::size_t n = 0;
    // Adding on the left side avoids an unsigned subtraction that would wrap when text is longer
    // than bytes. The start moves on by one byte each time, so overlapping matches are counted
    // too.
    for (std::size_t k = 0; k + text.size() <= bytes.size(); ++k) {
        if (std::memcmp(bytes.data() + k, text.data(), text.size()) == 0) ++n;
    }
    return n;
}

// A document with every kind of record the writer produces.
void BuildEverything(nrbf::Document& doc) {
    const std::string lib(nrbf::kGameLibrary);
    // Both Child objects below are made from this one shape, which gives the writer the chance to
    // emit the class metadata once.
    auto child = nrbf::MakeShape("Child", lib, {{"N", TypeInfo::Primitive(PrimitiveType::Int32)}});
    std::vector<std::pair<std::string, TypeInfo>> members = {
        {"Text", TypeInfo::String()},
        {"Again", TypeInfo::String()},
        {"Nothing", TypeInfo::String()},
        {"First", TypeInfo::Class("Child", lib)},
        {"Second", TypeInfo::Class("Child", lib)},
        {"List", TypeInfo::SystemClass(nrbf::ClassListName("Child"))},
        {"Strings", TypeInfo::SystemClass("System.Collections.Generic.List`1[[System.String]]")},
        {"Bytes", TypeInfo::PrimitiveArray(PrimitiveType::Byte)},
        {"Objects", TypeInfo::ObjectArray()},
        {"Boxed", TypeInfo::Object()},
    };
    struct Prim {
        const char* name;
        PrimitiveType type;
        Value value;
    };
    // This table feeds both the member list and the value list, so the two stay in step. Many
    // values would be spoiled by the wrong width or sign: 200 does not fit a signed byte,
    // 4000000000 exceeds a signed 32-bit integer and 18000000000000000000 a signed 64-bit one. The
    // fractions 1.5 and -2.25 are exact in binary, so comparing them with == is sound.
    const Prim prims[] = {
        {"Bool", PrimitiveType::Boolean, Value::Bool(true)},
        {"Byte", PrimitiveType::Byte, Value::UInt(200, PrimitiveType::Byte)},
        {"SByte", PrimitiveType::SByte, Value::Int(-100, PrimitiveType::SByte)},
        {"Int16", PrimitiveType::Int16, Value::Int(-30000, PrimitiveType::Int16)},
        {"UInt16", PrimitiveType::UInt16, Value::UInt(60000, PrimitiveType::UInt16)},
        {"Int32", PrimitiveType::Int32, Value::Int32(-2000000000)},
        {"UInt32", PrimitiveType::UInt32, Value::UInt(4000000000u, PrimitiveType::UInt32)},
        {"Int64", PrimitiveType::Int64, Value::Int(-9000000000000LL, PrimitiveType::Int64)},
        {"UInt64", PrimitiveType::UInt64, Value::UInt(18000000000000000000ull, PrimitiveType::UInt64)},
        {"Single", PrimitiveType::Single, Value::Double(1.5, PrimitiveType::Single)},
        {"Double", PrimitiveType::Double, Value::Double(-2.25)},
        {"Char", PrimitiveType::Char, Value::UInt(0x540D, PrimitiveType::Char)},
        {"TimeSpan", PrimitiveType::TimeSpan, Value::Int(123456789, PrimitiveType::TimeSpan)},
        {"DateTime", PrimitiveType::DateTime, Value::Int(987654321, PrimitiveType::DateTime)},
    };
    // The primitives follow the ten fixed members, giving 24 members in all. The values assigned
    // to the root at the end must have the same count and order.
    for (const auto& p : prims) members.push_back({p.name, TypeInfo::Primitive(p.type)});
    nrbf::Node* root = doc.NewClass(nrbf::MakeShape("Everything", lib, members));

    nrbf::Node* first = doc.NewClass(child);
    first->values[0] = Value::Int32(1);
    nrbf::Node* second = doc.NewClass(child);
    second->values[0] = Value::Int32(2);

    nrbf::Node* bytes = doc.NewArray(TypeInfo::Primitive(PrimitiveType::Byte));
    for (unsigned b : {0u, 7u, 255u}) bytes->values.push_back(Value::UInt(b, PrimitiveType::Byte));

    // This array mixes a boxed number, a string that also occurs in the Text member, a long gap,
    // an object that is also reachable through First, and a null in the last place. It ends with
    // 304 elements: 2 + 300 + 1 + 1.
    nrbf::Node* objects = doc.NewArray(TypeInfo::Object());
    objects->values.push_back(Value::Int32(42));
    objects->values.push_back(Value::Str("héllo"));
    objects->values.resize(objects->values.size() + 300);  // a run of nulls too long for one byte
    objects->values.push_back(Value::Of(first));
    objects->values.push_back(Value());

    // The order is that of the fixed members, from Text to Boxed. The capacities 6 and 5 exceed
    // the three entries of each list, so unused slots are written as well. Boxed is declared as a
    // plain object, so its 0.5 must carry its own type in the stream.
    std::vector<Value> v = {Value::Str("héllo"), Value::Str("héllo"), Value(), Value::Of(first), Value::Of(second),
                            Value::Of(nrbf::MakeClassList(doc, "Child", {Value::Of(first), Value(), Value::Of(second)}, 6)),
                            Value::Of(nrbf::MakeStringList(doc, {"a", "", "a"}, 5)), Value::Of(bytes), Value::Of(objects),
                            Value::Double(0.5)};
    for (const auto& p : prims) v.push_back(p.value);
    root->values = std::move(v);
    doc.root = Value::Of(root);
}

}  // namespace

TEST(NrbfTest, EveryRecordKindRoundTrips) {
    nrbf::Document doc;
    BuildEverything(doc);
    std::vector<std::uint8_t> bytes = nrbf::Write(doc);

    nrbf::Document back;
    std::string error;
    ASSERT_TRUE(nrbf::Read(bytes, back, error)) << error;
    EXPECT_TRUE(SameValue(doc.root, back.root));
    // Equal strings are written once and referenced after.
    EXPECT_EQ(Occurrences(bytes, "héllo"), 1u);
    // The second Child reuses the first one's class metadata.
    EXPECT_EQ(Occurrences(bytes, "Child\x01"), 1u);
    // Writing what was read gives the same bytes.
    EXPECT_EQ(nrbf::Write(back), bytes);
}

// A decoded document may hold a value of another type than its member declares (an untyped
// stream's doubles placed into typed members); writing it must saturate, never overflow a cast.
TEST(NrbfTest, OutOfRangeValuesForTheirMemberTypeWriteSaturated) {
    nrbf::Document doc;
    nrbf::Node* root = doc.NewClass(nrbf::MakeShape("Odd", std::string(nrbf::kGameLibrary),
                                                    {{"I", TypeInfo::Primitive(PrimitiveType::Int32)},
                                                     {"L", TypeInfo::Primitive(PrimitiveType::Int64)},
                                                     {"F", TypeInfo::Primitive(PrimitiveType::Single)},
                                                     {"N", TypeInfo::Primitive(PrimitiveType::Int64)}}));
    // In member order: a double far above the 32-bit range, one far below the 64-bit range, one
    // beyond the largest Single, and a NaN, which is neither above nor below any bound.
    root->values = {Value::Double(9.4e218), Value::Double(-1e300), Value::Double(1e300), Value::Double(std::nan(""))};
    doc.root = Value::Of(root);

    nrbf::Document back;
    std::string error;
    ASSERT_TRUE(nrbf::Read(nrbf::Write(doc), back, error)) << error;
    const nrbf::Node& odd = *back.root.node;
    // The value -1e300 lies below every 64-bit integer and is clamped to the smallest one.
    EXPECT_EQ(odd.Member("L")->i, std::numeric_limits<std::int64_t>::min());
    // The largest finite Single is about 3.4e38, so 1e300 becomes infinity.
    EXPECT_TRUE(std::isinf(odd.Member("F")->d));
    // A NaN has no nearest integer to clamp to and is written as zero.
    EXPECT_EQ(odd.Member("N")->i, 0);
}

TEST(NrbfTest, ListWithSpareCapacityReadsItsUsedElements) {
    nrbf::Document doc;
    doc.root = Value::Of(nrbf::MakeStringList(doc, {"x", "y"}, 16));
    std::vector<std::uint8_t> bytes = nrbf::Write(doc);
    nrbf::Document back;
    std::string error;
    ASSERT_TRUE(nrbf::Read(bytes, back, error)) << error;
    // A span owns nothing, so the document it was taken from must outlive it.
    std::span<const Value> items;
    ASSERT_TRUE(nrbf::ListItems(back.root, items));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].s, "x");
    EXPECT_EQ(items[1].s, "y");
    // The spare slots remain in the decoded node; it is ListItems that trims 16 slots to the two
    // in use.
    EXPECT_EQ(back.root.node->Member("_items")->node->values.size(), 16u);
}

// Files written by the .NET formatter (tools/nrbf/make-fixtures.sh), in its default style and in
// its compact one (class records without member types).
TEST(NrbfTest, DotNetUserRecordDecodes) {
    // Both styles must give the same record, so they share one set of expectations.
    for (const char* file : {"dotnet_user.dat", "dotnet_user_untyped.dat"}) {
        SCOPED_TRACE(file);
        nrbf::Document doc;
        std::string error;
        ASSERT_TRUE(nrbf::Read(ReadAll(DataFile(file)), doc, error)) << error;
        UserData user;
        ASSERT_TRUE(org::quorvel::framework::services::BinaryRecord<UserData>::Read(doc.root, user));
        EXPECT_EQ(user.Name, "player1");  // shared by reference with a resource id
        // The last expected value is spelled -2147483647 - 1 because 2147483648 on its own does
        // not fit an int, and the minus sign is applied only afterwards.
        struct Expected {
            const char* id;
            int value;
        } const expected[] = {{"coin", 150}, {"player1", 3}, {"gem", -20}, {"Ünïcødé ✓ 名前", 2147483647}, {"xp", -2147483647 - 1}};
        ASSERT_EQ(user.Resources.size(), std::size(expected));  // 8 slots in the file, 5 used
        for (std::size_t k = 0; k < std::size(expected); ++k) {
            EXPECT_EQ(user.Resources[k].Id, expected[k].id);
            EXPECT_EQ(user.Resources[k].Value, expected[k].value);
        }
        ASSERT_TRUE(user.MiniGamesStatisticData.has_value());
        ASSERT_EQ(user.MiniGamesStatisticData->Games.size(), 1u);
        EXPECT_EQ(user.MiniGamesStatisticData->Games[0].CountGames, 7);
        EXPECT_EQ(user.MiniGamesStatisticData->Games[0].GameplayTimeSeconds, 420);
    }
}

TEST(NrbfTest, DotNetFilesOfOtherShapesDecode) {
    using org::quorvel::framework::services::BinaryRecord;
    std::string error;
    {
        nrbf::Document doc;
        ASSERT_TRUE(nrbf::Read(ReadAll(DataFile("dotnet_user_empty.dat")), doc, error)) << error;
        UserData user;
        ASSERT_TRUE(BinaryRecord<UserData>::Read(doc.root, user));
        EXPECT_TRUE(user.Resources.empty());
        // A null object in the file must stay distinguishable from statistics that exist but are
        // empty.
        EXPECT_FALSE(user.MiniGamesStatisticData.has_value());
    }
    {
        nrbf::Document doc;
        ASSERT_TRUE(nrbf::Read(ReadAll(DataFile("dotnet_user_null_list.dat")), doc, error)) << error;
        UserData user;
        // The preset name shows that reading replaces a field even when the file has nothing to
        // put there. Without it, a reader that skipped the field would pass unnoticed.
        user.Name = "stale";
        ASSERT_TRUE(BinaryRecord<UserData>::Read(doc.root, user));
        EXPECT_EQ(user.Name, "");
        EXPECT_TRUE(user.Resources.empty());
    }
    {
        nrbf::Document doc;
        ASSERT_TRUE(nrbf::Read(ReadAll(DataFile("dotnet_strings.dat")), doc, error)) << error;
        std::span<const Value> items;
        ASSERT_TRUE(nrbf::ListItems(doc.root, items));
        ASSERT_EQ(items.size(), 4u);
        EXPECT_EQ(items[0].s, "a");
        EXPECT_EQ(items[1].s, "ß");
        // A null element keeps its place, so the count is still four and the last string stays at
        // index 3.
        EXPECT_TRUE(items[2].IsNull());
        EXPECT_EQ(items[3].s, "a");
    }
    {
        nrbf::Document doc;
        ASSERT_TRUE(nrbf::Read(ReadAll(DataFile("dotnet_bytes.dat")), doc, error)) << error;
        ASSERT_EQ(doc.root.kind, Value::Kind::Node);
        std::vector<std::uint64_t> got;
        for (const auto& v : doc.root.node->values) got.push_back(v.u);
        // Values above 127 show that bytes come back unsigned, in the u field.
        EXPECT_EQ(got, (std::vector<std::uint64_t>{0, 1, 2, 250, 255}));
    }
    {
        nrbf::Document doc;
        ASSERT_TRUE(nrbf::Read(ReadAll(DataFile("dotnet_other_record.dat")), doc, error)) << error;
        UserData user;
        // Failure has two levels here: the stream itself is well formed and decodes, but the
        // record in it is not a UserData, so only the conversion refuses.
        EXPECT_FALSE(BinaryRecord<UserData>::Read(doc.root, user));
    }
}

// The parameter is the name of a data file, or "ours" for a document built and written in memory.
class NrbfDamageTest : public ::testing::TestWithParam<const char*> {};

// Every strict prefix of a valid file is an error, and no flipped bit crashes the reader.
TEST_P(NrbfDamageTest, TruncatedAndFlippedFilesFailCleanly) {
    std::vector<std::uint8_t> good;
    if (std::string(GetParam()) == "ours") {
        nrbf::Document doc;
        BuildEverything(doc);
        good = nrbf::Write(doc);
    } else {
        good = ReadAll(DataFile(GetParam()));
    }
    ASSERT_FALSE(good.empty());
    // The count starts at zero, so empty input is covered, and stops one short of the full size,
    // where reading would succeed. Each prefix is parsed from its beginning, so the cost grows
    // with the square of the file size; keep the files small.
    for (std::size_t n = 0; n < good.size(); ++n) {
        nrbf::Document doc;
        std::string error;
        std::span<const std::uint8_t> prefix(good.data(), n);
        ASSERT_FALSE(nrbf::Read(prefix, doc, error)) << "prefix " << n;
        EXPECT_FALSE(error.empty());
        // A failed read must not hand over a partly built document.
        EXPECT_TRUE(doc.root.IsNull());
    }
    std::vector<std::uint8_t> bad = good;
    for (std::size_t k = 0; k < bad.size(); ++k) {
        for (std::uint8_t mask : {0x01, 0x10, 0x80, 0xff}) {
            bad[k] ^= mask;
            nrbf::Document doc;
            std::string error;
            // The result is ignored on purpose: a changed byte inside a string or a number can
            // still leave a valid stream. The point is only that the reader returns.
            nrbf::Read(bad, doc, error);
            // Applying the same mask again restores the byte, so each attempt differs from the
            // good file in exactly one byte.
            bad[k] ^= mask;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, NrbfDamageTest,
                         ::testing::Values("ours", "dotnet_user.dat", "dotnet_user_untyped.dat", "dotnet_strings.dat", "dotnet_bytes.dat",
                                           "dotnet_other_record.dat"));

namespace {

// Bytes of a hand-made stream.
struct Stream {
    std::vector<std::uint8_t> b;
    Stream& U8(std::uint8_t v) { b.push_back(v); return *this; }
    Stream& I32(std::int32_t v) {
        // The lowest byte goes first: 0x40000000 becomes 00 00 00 40. The cast to unsigned makes
        // the shift well defined for negative values, and -1 becomes four FF bytes.
        for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k)));
        return *this;
    }
    Stream& Str(std::string_view s) {
        // One byte is enough for the length only up to 127, since the format uses the top bit to
        // say that more length bytes follow.
        U8(static_cast<std::uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // Seventeen bytes: a record type, the id of the root object, a header id of -1 and the format
    // version as 1 and 0. Passing another root lets a case name an object that never appears.
    Stream& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
};

}  // namespace

TEST(NrbfTest, MalformedStreamsAreRejectedWithAReason) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    Stream deep;
    deep.Header();
    // Each array has one slot, filled by the next array, and the stream simply stops after the
    // last. The nesting limit must therefore be reached before the data runs out, or the reason
    // would be truncation.
    for (int k = 0; k < 200; ++k) deep.U8(16).I32(k + 1).I32(1);  // arrays nested inline in arrays
    Stream wideNulls;
    // These 32 bytes announce 1073741824 elements and one null run that covers them all. The
    // counts agree with each other, so only a limit on the element count can refuse the stream.
    wideNulls.Header().U8(16).I32(1).I32(0x40000000).U8(14).I32(0x40000000).U8(11);
    // Each reason is tied to one defect. In the null run case, a run of 3 meets an array of 2. In
    // the long string case, the length bytes FF 7F mean 127 + 127 * 128 = 16383 characters, while
    // a single byte follows.
    const Case cases[] = {
        {"no header", Stream().U8(11).b, "no stream header"},
        {"header only", Stream().Header().b, "truncated"},
        {"missing root", Stream().Header(5).U8(6).I32(1).Str("x").U8(11).b, "missing object 5"},
        {"dangling reference", Stream().Header().U8(16).I32(1).I32(1).U8(9).I32(77).U8(11).b, "missing object 77"},
        {"duplicate id", Stream().Header().U8(6).I32(1).Str("a").U8(6).I32(1).Str("b").U8(11).b, "used twice"},
        {"null run past the end", Stream().Header().U8(16).I32(1).I32(2).U8(13).U8(3).U8(11).b, "past the array"},
        {"negative length", Stream().Header().U8(17).I32(1).I32(-1).U8(11).b, "negative count"},
        {"string longer than the file", Stream().Header().U8(6).I32(1).U8(0xff).U8(0x7f).U8(11).b, "truncated"},
        {"unknown record", Stream().Header().U8(21).b, "unsupported record type 21"},
        {"objects nested too deeply", deep.b, "nested too deeply"},
        {"a billion nulls", wideNulls.b, "too many elements"},
        {"wrong version", Stream().U8(0).I32(1).I32(-1).I32(2).I32(0).U8(11).b, "format version"},
    };
    for (const auto& c : cases) {
        nrbf::Document doc;
        std::string error;
        EXPECT_FALSE(nrbf::Read(c.bytes, doc, error)) << c.what;
        // Only a part of the message is matched, so the wording around it may change but these
        // fragments may not.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

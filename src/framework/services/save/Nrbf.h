#pragma once
// An object graph in the .NET remoting binary format: the form of the game's binary records.
// Records build a Document, the writer turns it into bytes, the reader turns bytes back into one.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace org::quorvel::framework::services::nrbf {

enum class PrimitiveType : std::uint8_t {
    Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8, Int64 = 9,
    SByte = 10, Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15, UInt64 = 16,
    Null = 17, String = 18
};

enum class BinaryType : std::uint8_t {
    Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4, ObjectArray = 5, StringArray = 6,
    PrimitiveArray = 7
};

// The declared type of a member or of an array's elements.
struct TypeInfo {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  // Primitive and PrimitiveArray
    std::string className;                           // SystemClass and Class
    std::string library;                             // Class

    static TypeInfo Primitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static TypeInfo String() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
    static TypeInfo Object() { return {BinaryType::Object, PrimitiveType::Int32, {}, {}}; }
    static TypeInfo SystemClass(std::string name) { return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}}; }
    static TypeInfo Class(std::string name, std::string lib) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(lib)};
    }
    static TypeInfo StringArray() { return {BinaryType::StringArray, PrimitiveType::Int32, {}, {}}; }
    static TypeInfo ObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::Int32, {}, {}}; }
    static TypeInfo PrimitiveArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
};

struct Node;

// One member or element value. Strings are held by value; objects and arrays by pointer into
// the owning Document.
struct Value {
    enum class Kind : std::uint8_t { Null, Bool, Int, UInt, Double, String, Node, Ref };
    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::Null;  // exact type of a primitive value
    std::int64_t i = 0;                            // Int (also Bool as 0/1), or the id of a Ref
    std::uint64_t u = 0;                           // UInt and Char
    double d = 0;                                  // Double and Single
    std::string s;                                 // String and Decimal
    const Node* node = nullptr;

    static Value Null() { return {}; }
    static Value Bool(bool b);
    static Value Int32(std::int32_t v);
    static Value Int(std::int64_t v, PrimitiveType p);
    static Value UInt(std::uint64_t v, PrimitiveType p);
    static Value Double(double v, PrimitiveType p = PrimitiveType::Double);
    static Value Str(std::string v);
    static Value Of(const Node* n);

    bool IsNull() const { return kind == Kind::Null; }
};

// Class name, library and member layout shared by every object of one class.
struct ClassShape {
    std::string name;
    std::string library;  // empty for system classes
    bool system = false;
    std::vector<std::string> memberNames;
    std::vector<TypeInfo> memberTypes;  // empty when the stream gave names only
};

struct Node {
    enum class Kind : std::uint8_t { Class, Array };
    Kind kind = Kind::Class;
    std::shared_ptr<const ClassShape> shape;  // Class
    std::vector<Value> values;                // Class: one per member; Array: the elements
    TypeInfo elementType;                     // Array

    // The member of that name, or null when this is not a class or has no such member.
    const Value* Member(std::string_view name) const;
    bool IsClass(std::string_view className) const;
};

class Document {
public:
    Node* NewClass(std::shared_ptr<const ClassShape> shape);
    Node* NewArray(TypeInfo elementType, std::size_t count = 0);
    std::size_t NodeCount() const { return nodes_.size(); }

    Value root;

private:
    std::vector<std::unique_ptr<Node>> nodes_;
};

// The library that the game's own classes are written under.
inline constexpr std::string_view kGameLibrary = "CornerParty, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

std::shared_ptr<const ClassShape> MakeShape(std::string name, std::string library,
                                            std::vector<std::pair<std::string, TypeInfo>> members);

// Makes a class's member layout known to the reader. The formatter's compact style writes class
// records without member types and primitive members as bare bytes, so reading such a record
// needs the types from here. The platform's generic lists are known without registering.
void RegisterKnownShape(std::shared_ptr<const ClassShape> shape);

// The type a member holding this node is declared with (class, system class or array).
TypeInfo TypeOf(const Node& node);

// The class name of the platform's generic list of a game class ("System.Collections.Generic.List`1[[...]]").
std::string ClassListName(std::string_view elementClass, std::string_view library = kGameLibrary);

// The platform's generic list of elements of a game class: _items (capacity-sized), _size, _version.
// elementClass is the element class name ("ResourceData"); items are the used elements.
Node* MakeClassList(Document& doc, std::string_view elementClass, std::vector<Value> items,
                    std::size_t capacity = 0, std::string_view library = kGameLibrary);
Node* MakeStringList(Document& doc, std::vector<std::string> items, std::size_t capacity = 0);

// The used elements of a generic list (its first _size items); false when v is no such list.
bool ListItems(const Value& v, std::span<const Value>& items);

// Typed member reads for record decoders; false when the member is absent or of another type.
bool ReadInt32(const Node& obj, std::string_view member, std::int32_t& out);
bool ReadBool(const Node& obj, std::string_view member, bool& out);
// A string member; a null string reads as empty.
bool ReadString(const Node& obj, std::string_view member, std::string& out);
// A member holding an object of that class (null when the member holds null).
bool ReadObject(const Node& obj, std::string_view member, std::string_view className, const Node*& out);

// Encoding and decoding. Read never throws; on failure it returns false with a reason.
std::vector<std::uint8_t> Write(const Document& doc);
void WriteTo(const Document& doc, std::vector<std::uint8_t>& out);
bool Read(std::span<const std::uint8_t> bytes, Document& doc, std::string& error);

}  // namespace org::quorvel::framework::services::nrbf

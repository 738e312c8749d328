/*
 * Builds and reads the in-memory object graph, in which Value holds one member or element and a
 * Document owns the nodes that values point to. Record code makes nodes through NewClass, NewArray
 * and the list builders, then gets data back through ReadInt32 and its siblings, which all go
 * through Node::Member. Two process-wide tables sit beside the graph: known shapes, which
 * KnownMemberTypes consults for class records without types, and list shapes, which the list
 * builders share. A shape must therefore be registered before the read that needs it.
 */
#include "framework/services/save/Nrbf.h"

#include <limits>
#include <map>

namespace org::quorvel::framework::services::nrbf {

// The flag is stored in i as 0 or 1, where ReadBool finds it; there is no separate bool field.
Value Value::Bool(bool b) {
    Value v;
    v.kind = Kind::Bool;
    v.primitive = PrimitiveType::Boolean;
    v.i = b ? 1 : 0;
    return v;
}

Value Value::Int32(std::int32_t x) { return Int(x, PrimitiveType::Int32); }

Value Value::Int(std::int64_t x, PrimitiveType p) {
    Value v;
    v.kind = Kind::Int;
    v.primitive = p;
    v.i = x;
    return v;
}

Value Value::UInt(std::uint64_t x, PrimitiveType p) {
    Value v;
    v.kind = Kind::UInt;
    v.primitive = p;
    v.u = x;
    return v;
}

Value Value::Double(double x, PrimitiveType p) {
    Value v;
    v.kind = Kind::Double;
    v.primitive = p;
    v.d = x;
    return v;
}

Value Value::Str(std::string x) {
    Value v;
    v.kind = Kind::String;
    v.primitive = PrimitiveType::String;
    v.s = std::move(x);
    return v;
}

// A null pointer becomes a null value, so a kind of Node made here comes with a usable pointer.
// The value does not own the node, so the Document must outlive it.
Value Value::Of(const Node* n) {
    if (!n) return Null();
    Value v;
    v.kind = Kind::Node;
    v.node = n;
    return v;
}

// Matches names and values by position, and the first match wins. The double bound keeps the index
// valid even if a node's values were resized away from its shape. The pointer aims into values and
// dies with any resize of that vector.
const Value* Node::Member(std::string_view name) const {
    if (kind != Kind::Class || !shape) return nullptr;
    const auto& names = shape->memberNames;
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
        if (names[i] == name) return &values[i];
    }
    return nullptr;
}

// Only the class name is compared; the library plays no part.
bool Node::IsClass(std::string_view className) const {
    return kind == Kind::Class && shape && shape->name == className;
}

Node* Document::NewClass(std::shared_ptr<const ClassShape> shape) {
    auto n = std::make_unique<Node>();
    n->kind = Node::Kind::Class;
    // Sized before the shape is moved away on the next line. Every member starts as null, so a
    // builder may fill only those it has.
    n->values.resize(shape ? shape->memberNames.size() : 0);
    n->shape = std::move(shape);
    nodes_.push_back(std::move(n));
    // Nodes live on the heap, so this pointer stays good while nodes_ grows and other values can
    // hold it.
    return nodes_.back().get();
}

Node* Document::NewArray(TypeInfo elementType, std::size_t count) {
    auto n = std::make_unique<Node>();
    n->kind = Node::Kind::Array;
    n->elementType = std::move(elementType);
    n->values.resize(count);
    nodes_.push_back(std::move(n));
    return nodes_.back().get();
}

std::shared_ptr<const ClassShape> MakeShape(std::string name, std::string library,
                                            std::vector<std::pair<std::string, TypeInfo>> members) {
    auto shape = std::make_shared<ClassShape>();
    shape->name = std::move(name);
    // Read before library is moved from: an empty library is what marks a class as a system class.
    shape->system = library.empty();
    shape->library = std::move(library);
    for (auto& [memberName, type] : members) {
        shape->memberNames.push_back(std::move(memberName));
        shape->memberTypes.push_back(std::move(type));
    }
    return shape;
}

namespace {
// Built on first use, so a registration that runs during static initialisation finds a working
// map.
std::map<std::string, std::shared_ptr<const ClassShape>, std::less<>>& KnownShapes() {
    static std::map<std::string, std::shared_ptr<const ClassShape>, std::less<>> known;
    return known;
}
}  // namespace

void RegisterKnownShape(std::shared_ptr<const ClassShape> shape) {
    // A shape without types would teach the reader nothing and is dropped; a later shape of the
    // same name replaces the earlier. std::move is only a cast here, so the name is still readable
    // as the key before the assignment empties shape.
    if (shape && !shape->memberTypes.empty()) KnownShapes()[shape->name] = std::move(shape);
}

// Fills memberTypes in the order of the stream's member names, which may differ from the
// registered order. With a registered as Int32 and b as String, a record naming b then a gets
// Object, Int32. Returns false and leaves the shape untouched when the class is unknown.
bool KnownMemberTypes(ClassShape& shape) {
    constexpr std::string_view kList = "System.Collections.Generic.List`1[[";
    std::vector<TypeInfo> types;
    types.reserve(shape.memberNames.size());
    // Taking substr from 0 clamps to the name's length, so a shorter name simply fails to match.
    if (std::string_view(shape.name).substr(0, kList.size()) == kList) {
        for (const auto& m : shape.memberNames)
            types.push_back(m == "_size" || m == "_version" ? TypeInfo::Primitive(PrimitiveType::Int32) : TypeInfo::Object());
    } else {
        auto it = KnownShapes().find(shape.name);
        if (it == KnownShapes().end()) return false;
        const ClassShape& known = *it->second;
        for (const auto& m : shape.memberNames) {
            // Only primitives need their exact type, since they are stored as bare bytes.
            // Everything else, unknown members included, stays Object and is read as a record that
            // describes itself.
            TypeInfo t = TypeInfo::Object();
            for (std::size_t k = 0; k < known.memberNames.size(); ++k) {
                if (known.memberNames[k] == m && known.memberTypes[k].binaryType == BinaryType::Primitive) t = known.memberTypes[k];
            }
            types.push_back(std::move(t));
        }
    }
    shape.memberTypes = std::move(types);
    return true;
}

// An array's type comes from its elements: elements of class ResourceData give ResourceData[] in
// the same library. Arrays of arrays and classes without a shape fall back to Object.
TypeInfo TypeOf(const Node& node) {
    if (node.kind == Node::Kind::Class) {
        if (!node.shape) return TypeInfo::Object();
        return node.shape->system ? TypeInfo::SystemClass(node.shape->name)
                                  : TypeInfo::Class(node.shape->name, node.shape->library);
    }
    const TypeInfo& e = node.elementType;
    switch (e.binaryType) {
        case BinaryType::Primitive: return TypeInfo::PrimitiveArray(e.primitive);
        case BinaryType::String: return TypeInfo::StringArray();
        case BinaryType::Object: return TypeInfo::ObjectArray();
        case BinaryType::Class: return TypeInfo::Class(e.className + "[]", e.library);
        case BinaryType::SystemClass: return TypeInfo::SystemClass(e.className + "[]");
        default: return TypeInfo::Object();
    }
}

namespace {

// name: the list's class name, as ClassListName gives it.
std::shared_ptr<const ClassShape> ListShape(std::string name, const TypeInfo& itemsType) {
    // One shape per element type, so a stream with several lists of one kind shares its metadata.
    static std::map<std::string, std::shared_ptr<const ClassShape>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    // The member order is fixed: FillList writes these three by index. The name is copied here
    // because the cache still needs it as key.
    auto shape = MakeShape(name, {}, {{"_items", itemsType},
                                      {"_size", TypeInfo::Primitive(PrimitiveType::Int32)},
                                      {"_version", TypeInfo::Primitive(PrimitiveType::Int32)}});
    cache.emplace(std::move(name), shape);
    return shape;
}

// The shape must come from ListShape. _size counts the used elements, not the array's length, and
// _version gets the same number.
Node* FillList(Document& doc, std::shared_ptr<const ClassShape> shape, Node* array, std::size_t used) {
    Node* list = doc.NewClass(std::move(shape));
    list->values[0] = Value::Of(array);
    list->values[1] = Value::Int32(static_cast<std::int32_t>(used));
    list->values[2] = Value::Int32(static_cast<std::int32_t>(used));
    return list;
}

}  // namespace

// The text before the element name must stay equal to kList in KnownMemberTypes, or lists in
// compact records would no longer be recognised.
std::string ClassListName(std::string_view elementClass, std::string_view library) {
    return "System.Collections.Generic.List`1[[" + std::string(elementClass) + ", " + std::string(library) + "]]";
}

Node* MakeClassList(Document& doc, std::string_view elementClass, std::vector<Value> items, std::size_t capacity,
                    std::string_view library) {
    std::string element(elementClass);
    std::string lib(library);
    auto shape = ListShape(ClassListName(element, lib), TypeInfo::Class(element + "[]", lib));
    // Counted before items is moved into the array.
    std::size_t used = items.size();
    Node* array = doc.NewArray(TypeInfo::Class(element, lib));
    array->values = std::move(items);
    // Spare slots are null: 3 items with capacity 8 give 8 elements and a _size of 3. A capacity
    // below the item count is ignored.
    if (capacity > used) array->values.resize(capacity);
    return FillList(doc, std::move(shape), array, used);
}

Node* MakeStringList(Document& doc, std::vector<std::string> items, std::size_t capacity) {
    auto shape = ListShape(ClassListName("System.String", kSystemLibrary), TypeInfo::StringArray());
    std::size_t used = items.size();
    // The array gets its full length at once, so slots past the used strings stay null.
    Node* array = doc.NewArray(TypeInfo::String(), std::max(capacity, used));
    for (std::size_t i = 0; i < used; ++i) array->values[i] = Value::Str(std::move(items[i]));
    return FillList(doc, std::move(shape), array, used);
}

// Goes by the members, not by the class name. The span points into the array node, so it holds
// only while the Document lives and that array is unchanged.
bool ListItems(const Value& v, std::span<const Value>& items) {
    if (v.kind != Value::Kind::Node || v.node->kind != Node::Kind::Class) return false;
    const Value* arr = v.node->Member("_items");
    std::int32_t size = 0;
    if (!arr || !ReadInt32(*v.node, "_size", size) || size < 0) return false;
    // A list without an array is accepted only if it also claims no elements.
    if (arr->IsNull()) {
        items = {};
        return size == 0;
    }
    if (arr->kind != Value::Kind::Node || arr->node->kind != Node::Kind::Array) return false;
    const auto& all = arr->node->values;
    // Without this a damaged _size would make the span run past the array.
    if (static_cast<std::size_t>(size) > all.size()) return false;
    items = std::span<const Value>(all.data(), static_cast<std::size_t>(size));
    return true;
}

// Accepts integers of other widths as long as the number fits, and leaves out unchanged on
// failure.
bool ReadInt32(const Node& obj, std::string_view member, std::int32_t& out) {
    const Value* v = obj.Member(member);
    if (!v) return false;
    std::int64_t x;
    // Unsigned values are compared while still unsigned; cast first, a huge one could turn
    // negative and pass.
    if (v->kind == Value::Kind::Int) x = v->i;
    else if (v->kind == Value::Kind::UInt && v->u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        x = static_cast<std::int64_t>(v->u);
    else return false;
    // An Int64 of 3000000000 ends here instead of being cut to 32 bits.
    if (x < std::numeric_limits<std::int32_t>::min() || x > std::numeric_limits<std::int32_t>::max()) return false;
    out = static_cast<std::int32_t>(x);
    return true;
}

// Numbers are not taken as flags: an Int32 of 1 returns false.
bool ReadBool(const Node& obj, std::string_view member, bool& out) {
    const Value* v = obj.Member(member);
    if (!v || v->kind != Value::Kind::Bool) return false;
    out = v->i != 0;
    return true;
}

bool ReadString(const Node& obj, std::string_view member, std::string& out) {
    const Value* v = obj.Member(member);
    if (!v) return false;
    if (v->IsNull()) {
        out.clear();
        return true;
    }
    // The reader keeps decimals as String values too, so their text is also accepted here.
    if (v->kind != Value::Kind::String) return false;
    out = v->s;
    return true;
}

// True does not promise an object: a null member succeeds with out set to null, so callers must
// test both. The object stays owned by the Document.
bool ReadObject(const Node& obj, std::string_view member, std::string_view className, const Node*& out) {
    const Value* v = obj.Member(member);
    if (!v) return false;
    if (v->IsNull()) {
        out = nullptr;
        return true;
    }
    if (v->kind != Value::Kind::Node || !v->node->IsClass(className)) return false;
    out = v->node;
    return true;
}

}  // namespace org::quorvel::framework::services::nrbf

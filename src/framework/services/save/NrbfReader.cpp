// Reads a binary record stream into a Document. Every length and count is checked against the
// bytes that remain, so a damaged or hostile file ends in an error, never in a crash.
#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>

#include "framework/services/save/Nrbf.h"
#include "framework/services/save/NrbfRecords.h"

namespace org::quorvel::framework::services::nrbf {

namespace {

// Thrown by Fail and caught in Read, so the parsing methods need no status to pass back and can
// stop at any depth.
struct ReadError {
    std::string message;
};

// Null runs may declare many elements in a few bytes; this caps what one stream can expand to.
constexpr std::size_t kMaxElements = std::size_t{1} << 20;
// Record calls itself through members and elements, so nesting in the input uses up the call
// stack. Depth 64 is still read, 65 fails. References do not count, since they are not followed
// while reading.
constexpr int kMaxDepth = 64;

// Reads the stream once from front to back, with pos_ moving only forward, and builds nodes in the
// Document as their records appear. References are left as Ref values holding an id, because the
// object they name may come later; a second pass replaces them. The id tables serve only this one
// stream, so a Reader is good for a single Run.
class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, Document& doc) : bytes_(bytes), doc_(doc) {}

    void Run() {
        if (Byte() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) Fail("no stream header");
        std::int32_t rootId = Int32();
        // Not used, but it must be read to reach the version numbers.
        Int32();  // header id
        std::int32_t major = Int32();
        std::int32_t minor = Int32();
        if (major != 1 || minor != 0) Fail("unknown format version");
        for (;;) {
            Item item = Record(0);
            if (item.end) break;
            // Only records that carry a value of their own may stand at the top level.
            if (item.nullRun || item.value.kind == Value::Kind::Ref) Fail("reference or null outside an object");
        }
        // The whole stream has been read by now, so references to later objects and cycles resolve
        // like any other.
        for (Node* n : nodes_) {
            for (Value& v : n->values) Resolve(v);
        }
        // The header gives the root only as an id, so it goes through the same lookup as a member
        // reference and fails the same way if the object is missing.
        Value root;
        root.kind = Value::Kind::Ref;
        root.i = rootId;
        Resolve(root);
        if (root.IsNull()) Fail("no root object");
        doc_.root = std::move(root);
    }

private:
    // What one record yielded: a value, a run of nulls whose length is in nullRun, or the end of
    // the stream.
    struct Item {
        Value value;
        std::size_t nullRun = 0;
        bool end = false;
    };
    // Points either to a node or to a string. stringIndex is the position in strings_ plus one, so
    // that zero can mean no string and an Entry with both fields unset marks a free slot.
    struct Entry {
        const Node* node = nullptr;
        std::size_t stringIndex = 0;
    };

    [[noreturn]] static void Fail(std::string message) { throw ReadError{std::move(message)}; }

    void Need(std::size_t n) {
        // pos_ never passes the end, so the subtraction cannot wrap, while pos_ + n could for a
        // very large n. Every advance of pos_ must be preceded by this check.
        if (bytes_.size() - pos_ < n) Fail("truncated");
    }
    std::uint8_t Byte() {
        Need(1);
        return bytes_[pos_++];
    }
    template <class T>
    T Fixed() {
        Need(sizeof(T));
        T v;
        // Copied rather than cast, because values sit at any offset and may be unaligned. The
        // bytes are taken in the machine's order, which matches the format's little-endian numbers
        // on little-endian machines.
        std::memcpy(&v, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return v;
    }
    std::int32_t Int32() { return Fixed<std::int32_t>(); }
    // Lengths are signed in the stream; refusing negatives here lets callers cast to size_t
    // without getting a huge number.
    std::int32_t Count() {
        std::int32_t n = Int32();
        if (n < 0) Fail("negative count");
        return n;
    }
    // The length comes first in groups of seven bits, lowest group first, with the high bit set
    // while more follow. The bytes AC 02 give 44 + (2 << 7) = 300.
    std::string String() {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            // Five groups, with shifts 0 to 28, are enough for 32 bits. A sixth would shift past
            // the width of the type, which is undefined.
            if (shift > 28) Fail("bad string length");
            std::uint8_t b = Byte();
            length |= static_cast<std::uint32_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) break;
        }
        if (length > 0x7fffffffu) Fail("bad string length");
        // Checked before the string is built, so a false length cannot cause a large allocation.
        Need(length);
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return s;
    }

    // Writers number objects from 1 upwards, so small ids live in a flat table.
    static constexpr std::int32_t kDenseIds = 4096;

    // Each id may name one object or string. Ids from 1 to 4095 go to the table; zero, negative
    // and larger ones go to the map. Lookup must split them the same way or it would search the
    // wrong place.
    void Register(std::int32_t id, Entry e) {
        bool added;
        if (id > 0 && id < kDenseIds) {
            // Grows with 64 slots to spare, so ids that count upwards do not resize each time: id
            // 1 makes 65 slots, which last up to id 64.
            if (dense_.size() <= static_cast<std::size_t>(id)) dense_.resize(static_cast<std::size_t>(id) + 64);
            Entry& slot = dense_[static_cast<std::size_t>(id)];
            added = !slot.node && !slot.stringIndex;
            if (added) slot = e;
        } else {
            added = objects_.emplace(id, e).second;
        }
        if (!added) Fail("object id " + std::to_string(id) + " used twice");
    }

    // Null means that the id was never registered. A slot inside the table can still be empty, so
    // its fields are tested as well as its index.
    const Entry* Lookup(std::int32_t id) const {
        if (id > 0 && id < kDenseIds) {
            if (static_cast<std::size_t>(id) >= dense_.size()) return nullptr;
            const Entry& slot = dense_[static_cast<std::size_t>(id)];
            return slot.node || slot.stringIndex ? &slot : nullptr;
        }
        auto it = objects_.find(id);
        return it == objects_.end() ? nullptr : &it->second;
    }

    PrimitiveType ReadPrimitiveType() {
        std::uint8_t t = Byte();
        // The gap at 4 matches the enum. After this check the cast yields a named enumerator.
        if (t < 1 || t > 18 || t == 4) Fail("unknown primitive type " + std::to_string(t));
        return static_cast<PrimitiveType>(t);
    }

    // Reads what follows a type code, which depends on the code: a primitive type, a class name, a
    // class name with a library id, or nothing. Skipping any of it would misplace every later
    // read.
    TypeInfo ReadAdditionalInfo(BinaryType bt) {
        TypeInfo t;
        t.binaryType = bt;
        switch (bt) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                t.primitive = ReadPrimitiveType();
                if (t.primitive == PrimitiveType::Null || t.primitive == PrimitiveType::String) Fail("bad primitive type");
                break;
            case BinaryType::SystemClass: t.className = String(); break;
            case BinaryType::Class: {
                t.className = String();
                auto lib = libraries_.find(Int32());
                // An unknown library id is not an error; the type just keeps an empty library.
                if (lib != libraries_.end()) t.library = lib->second;
                break;
            }
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray: break;
            default: Fail("unknown member type");
        }
        return t;
    }

    BinaryType ReadBinaryType() {
        std::uint8_t b = Byte();
        if (b > 7) Fail("unknown member type " + std::to_string(b));
        return static_cast<BinaryType>(b);
    }

    // Reads a bare value with no record header, so p must be right: a wrong type takes the wrong
    // number of bytes and shifts the rest of the stream.
    Value Primitive(PrimitiveType p) {
        switch (p) {
            case PrimitiveType::Boolean: return Value::Bool(Byte() != 0);
            case PrimitiveType::Byte: return Value::UInt(Byte(), p);
            // The cast to a signed byte comes before widening, so FF becomes -1 and not 255.
            case PrimitiveType::SByte: return Value::Int(static_cast<std::int8_t>(Byte()), p);
            case PrimitiveType::Int16: return Value::Int(Fixed<std::int16_t>(), p);
            case PrimitiveType::UInt16: return Value::UInt(Fixed<std::uint16_t>(), p);
            case PrimitiveType::Int32: return Value::Int(Fixed<std::int32_t>(), p);
            case PrimitiveType::UInt32: return Value::UInt(Fixed<std::uint32_t>(), p);
            case PrimitiveType::Int64:
            case PrimitiveType::TimeSpan:
            // Dates and time spans keep their raw 64 bits; p records which of them the number is.
            case PrimitiveType::DateTime: return Value::Int(Fixed<std::int64_t>(), p);
            case PrimitiveType::UInt64: return Value::UInt(Fixed<std::uint64_t>(), p);
            case PrimitiveType::Single: return Value::Double(Fixed<float>(), p);
            case PrimitiveType::Double: return Value::Double(Fixed<double>(), p);
            case PrimitiveType::Char: return Value::UInt(Utf8(), p);
            case PrimitiveType::Decimal:
            case PrimitiveType::String: {
                Value v = Value::Str(String());
                // Str marks the value as a String, so the real type is put back to tell a decimal
                // from text.
                v.primitive = p;
                return v;
            }
            case PrimitiveType::Null: return Value::Null();
        }
        Fail("unknown primitive type");
    }

    // The first byte tells how many more follow, and each of those adds six bits. C3 A9 gives 3
    // from the first byte, then (3 << 6) | 29 hex = E9 hex.
    std::uint32_t Utf8() {
        std::uint8_t b = Byte();
        int extra = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc0 ? 1 : 0;
        std::uint32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1f) : extra == 2 ? (b & 0x0f) : (b & 0x07);
        for (int k = 0; k < extra; ++k) c = (c << 6) | (Byte() & 0x3f);
        return c;
    }

    // Adds up the elements of all arrays in the stream, so many arrays of modest size meet the
    // same limit as one large one. Class members are not counted. For null runs it must come
    // before the resize.
    void CountElements(std::size_t n) {
        elements_ += n;
        if (elements_ > kMaxElements) Fail("too many elements");
    }

    // Reads one record. Inside objects it yields a value or a run of nulls; at the top it may end the stream.
    Item Record(int depth) {
        if (depth > kMaxDepth) Fail("objects nested too deeply");
        // Loops because a library record yields no value: it may stand before any object, and the
        // caller still needs the record after it.
        for (;;) {
            std::uint8_t type = Byte();
            switch (static_cast<RecordType>(type)) {
                case RecordType::BinaryLibrary: {
                    // Read in its own statement, because an assignment evaluates its right side
                    // first: inside the brackets, the id would be read after the text.
                    std::int32_t id = Int32();
                    libraries_[id] = String();
                    continue;
                }
                case RecordType::MessageEnd:
                    // At depth 0 no object is open. Deeper down, a member or element is still
                    // waiting for its value.
                    if (depth != 0) Fail("stream ends inside an object");
                    return {Value(), 0, true};
                // A further object of a class already described. The second number is the id of
                // the object whose record carried the description, and the shape is shared with
                // it.
                case RecordType::ClassWithId: {
                    std::int32_t id = Int32();
                    auto shape = shapes_.find(Int32());
                    if (shape == shapes_.end()) Fail("class refers to unknown metadata");
                    return {ClassValues(id, shape->second, depth)};
                }
                case RecordType::SystemClassWithMembers:
                case RecordType::ClassWithMembers:
                case RecordType::SystemClassWithMembersAndTypes:
                case RecordType::ClassWithMembersAndTypes: return {ClassRecord(static_cast<RecordType>(type), depth)};
                case RecordType::BinaryObjectString: {
                    std::int32_t id = Int32();
                    std::string text = String();
                    // The text is kept for later references to this id as well as returned for the
                    // place where it stands. The push must come before Register, which stores the
                    // new size as the index plus one.
                    strings_.push_back(text);
                    Register(id, {nullptr, strings_.size()});
                    return {Value::Str(std::move(text))};
                }
                case RecordType::BinaryArray: return {BinaryArray(depth)};
                case RecordType::ArraySinglePrimitive: {
                    std::int32_t id = Int32();
                    std::int32_t n = Count();
                    PrimitiveType p = ReadPrimitiveType();
                    // These two have no element bytes of their own in this format; such arrays
                    // have other records.
                    if (p == PrimitiveType::Null || p == PrimitiveType::String) Fail("bad primitive array");
                    Node* node = NewNode(id, TypeInfo::Primitive(p));
                    PrimitiveElements(*node, p, static_cast<std::size_t>(n));
                    return {Value::Of(node)};
                }
                case RecordType::ArraySingleObject:
                case RecordType::ArraySingleString: {
                    std::int32_t id = Int32();
                    std::int32_t n = Count();
                    Node* node = NewNode(id, static_cast<RecordType>(type) == RecordType::ArraySingleString
                                                 ? TypeInfo::String() : TypeInfo::Object());
                    RecordElements(*node, static_cast<std::size_t>(n), depth);
                    return {Value::Of(node)};
                }
                case RecordType::MemberPrimitiveTyped: {
                    PrimitiveType p = ReadPrimitiveType();
                    if (p == PrimitiveType::Null || p == PrimitiveType::String) Fail("bad primitive value");
                    return {Primitive(p)};
                }
                case RecordType::MemberReference: {
                    Value v;
                    // The id is not looked up yet, so a reference may point forward or back to an
                    // object still being read.
                    v.kind = Value::Kind::Ref;
                    v.i = Int32();
                    return {std::move(v)};
                }
                case RecordType::ObjectNull: return {Value(), 1};
                // The short form holds its count in one byte, the next one in four.
                case RecordType::ObjectNullMultiple256: return {Value(), Byte()};
                case RecordType::ObjectNullMultiple: return {Value(), static_cast<std::size_t>(Count())};
                default: Fail("unsupported record type " + std::to_string(type));
            }
        }
    }

    // The array starts empty and its elements are appended later. It goes into nodes_ too, or its
    // references would never be resolved.
    Node* NewNode(std::int32_t id, TypeInfo elementType) {
        Node* n = doc_.NewArray(std::move(elementType));
        nodes_.push_back(n);
        Register(id, {n, 0});
        return n;
    }

    // Reads a class description and then its first object. The order is fixed: names, all type
    // codes, the extra information for each code, the library id for non-system classes, then the
    // values.
    Value ClassRecord(RecordType type, int depth) {
        auto shape = std::make_shared<ClassShape>();
        std::int32_t id = Int32();
        shape->name = String();
        std::int32_t count = Count();
        // A name takes at least its length byte, so more names than remaining bytes cannot be
        // real. This also bounds the reserve below.
        if (static_cast<std::size_t>(count) > bytes_.size() - pos_) Fail("truncated");
        shape->memberNames.reserve(static_cast<std::size_t>(count));
        for (std::int32_t k = 0; k < count; ++k) shape->memberNames.push_back(String());
        const bool typed = type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
        if (typed) {
            std::vector<BinaryType> kinds;
            kinds.reserve(static_cast<std::size_t>(count));
            // All codes come before the first extra information, so they need a pass of their own.
            for (std::int32_t k = 0; k < count; ++k) kinds.push_back(ReadBinaryType());
            shape->memberTypes.reserve(kinds.size());
            for (BinaryType bt : kinds) shape->memberTypes.push_back(ReadAdditionalInfo(bt));
        }
        // When the class is not known either, the types stay empty and ClassValues expects a full
        // record for each member.
        if (!typed) KnownMemberTypes(*shape);
        shape->system = type == RecordType::SystemClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes;
        if (!shape->system) {
            auto lib = libraries_.find(Int32());
            if (lib != libraries_.end()) shape->library = lib->second;
        }
        // Stored before the values are read, since a member may be another object of this class
        // that refers to this id.
        if (!shapes_.emplace(id, shape).second) Fail("object id " + std::to_string(id) + " used twice");
        return ClassValues(id, std::move(shape), depth);
    }

    Value ClassValues(std::int32_t id, std::shared_ptr<const ClassShape> shape, int depth) {
        Node* node = doc_.NewClass(shape);
        nodes_.push_back(node);
        Register(id, {node, 0});
        // If not empty, memberTypes has one entry per name; both ways of filling it ensure that,
        // so k can index it below.
        const bool typed = !shape->memberTypes.empty();
        for (std::size_t k = 0; k < shape->memberNames.size(); ++k) {
            if (typed && shape->memberTypes[k].binaryType == BinaryType::Primitive) {
                node->values[k] = Primitive(shape->memberTypes[k].primitive);
                continue;
            }
            Item item = Record(depth + 1);
            // A member takes exactly one value, so a single null is fine but a longer run has
            // nowhere to go.
            if (item.nullRun > 1) Fail("null run inside an object");
            node->values[k] = std::move(item.value);
        }
        return Value::Of(node);
    }

    // Keeps only the elements in stream order, not the shape: a 2 by 3 array becomes six elements,
    // and its dimensions and lower bounds are dropped.
    Value BinaryArray(int depth) {
        std::int32_t id = Int32();
        std::uint8_t arrayType = Byte();
        if (arrayType > 5) Fail("unknown array kind");
        std::int32_t rank = Int32();
        if (rank < 1 || rank > 32) Fail("bad array rank");
        std::size_t total = 1;
        for (std::int32_t k = 0; k < rank; ++k) {
            auto n = static_cast<std::size_t>(Count());
            // Divides before multiplying so total cannot overflow. 1024 by 1024 just fits the
            // limit of 1048576; for 2048 by 1024 the second step finds 2048 > 1024 and fails. A
            // zero dimension makes the whole array empty.
            if (n != 0 && total > kMaxElements / n) Fail("too many elements");
            total *= n;
        }
        // Kinds 3 to 5 are the forms with lower bounds; they are read only to get past them.
        if (arrayType >= 3) {
            for (std::int32_t k = 0; k < rank; ++k) Int32();  // lower bounds
        }
        BinaryType bt = ReadBinaryType();
        TypeInfo element = ReadAdditionalInfo(bt);
        Node* node = NewNode(id, element);
        if (bt == BinaryType::Primitive) PrimitiveElements(*node, element.primitive, total);
        else RecordElements(*node, total, depth);
        return Value::Of(node);
    }

    void PrimitiveElements(Node& node, PrimitiveType p, std::size_t n) {
        // Each element takes at least one byte, so the count cannot outgrow the input.
        if (n > bytes_.size() - pos_) Fail("truncated");
        CountElements(n);
        node.values.reserve(n);
        for (std::size_t k = 0; k < n; ++k) node.values.push_back(Primitive(p));
    }

    // Elements here are full records, and one null record can fill many slots, so the loop runs on
    // the size reached and not on the number of records.
    void RecordElements(Node& node, std::size_t n, int depth) {
        // The declared count is not trusted for memory: 1000 elements with 10 bytes left reserve
        // 10. Null runs can still go beyond that, and the vector then grows.
        node.values.reserve(std::min(n, bytes_.size() - pos_));
        while (node.values.size() < n) {
            Item item = Record(depth + 1);
            if (item.end) Fail("stream ends inside an array");
            if (item.nullRun) {
                // With 5 elements declared and 4 read, a run of 2 is refused, as only one slot is
                // free.
                if (item.nullRun > n - node.values.size()) Fail("null run past the array's end");
                CountElements(item.nullRun);
                node.values.resize(node.values.size() + item.nullRun);
            } else {
                CountElements(1);
                node.values.push_back(std::move(item.value));
            }
        }
    }

    void Resolve(Value& v) {
        // Values read in place need no work, so the pass can visit every value of every node.
        if (v.kind != Value::Kind::Ref) return;
        const Entry* e = Lookup(static_cast<std::int32_t>(v.i));
        if (!e) Fail("reference to missing object " + std::to_string(v.i));
        if (e->node) v = Value::Of(e->node);
        else v = Value::Str(strings_[e->stringIndex - 1]);
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    Document& doc_;
    std::vector<Entry> dense_;
    std::unordered_map<std::int32_t, Entry> objects_;
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassShape>> shapes_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::vector<std::string> strings_;
    std::vector<Node*> nodes_;
    std::size_t elements_ = 0;
};

}  // namespace

// Turns each failure into a message. Allocation errors are caught too, because a stream may ask
// for more memory than there is.
bool Read(std::span<const std::uint8_t> bytes, Document& doc, std::string& error) {
    try {
        Reader(bytes, doc).Run();
        return true;
    } catch (const ReadError& e) {
        error = e.message;
    } catch (const std::bad_alloc&) {
        error = "too large";
    } catch (const std::length_error&) {
        error = "too large";
    }
    // A failed read leaves no root, not even one that doc held before. Nodes already built stay in
    // doc until it is destroyed, so use a fresh Document for another try.
    doc.root = Value();
    return false;
}

}  // namespace org::quorvel::framework::services::nrbf

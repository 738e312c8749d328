// Writes a Document the way the platform's binary formatter does: the root object first, nested
// objects as references written after it in breadth-first order, strings inline at first use.
#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "framework/services/save/Nrbf.h"
#include "framework/services/save/NrbfRecords.h"

namespace org::quorvel::framework::services::nrbf {

namespace {

// Serialises one document in a single forward pass: nothing written is patched later, so whatever
// a record refers to by library or class id must already be in the stream. Objects may be
// referenced ahead, because IdOf reserves their id and queues them. An instance serves one Run,
// since its id tables describe one stream. It keeps raw pointers to the document's nodes and
// shapes, so the document must stay alive and unchanged meanwhile.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}

    void Run(const Document& doc) {
        const Value& root = doc.root;
        Byte(RecordType::SerializedStreamHeader);
        // The header names the id of the root object, with 0 for a null root. The 1 is right
        // because the root is the first thing to draw from nextId_.
        Int32(root.IsNull() ? 0 : 1);
        Int32(-1);
        Int32(1);
        Int32(0);
        if (root.kind == Value::Kind::Node) {
            IdOf(root.node);
            // Writing a node can append its children to queue_, so the loop indexes and rereads
            // size() each time; iterators would be invalidated when the vector grows. It ends when
            // no new nodes turn up, even if nodes refer to each other in a circle.
            for (std::size_t head = 0; head < queue_.size(); ++head) WriteNode(*queue_[head]);
        } else if (root.kind == Value::Kind::String) {
            WriteValueRecord(root);
        } else if (!root.IsNull()) {
            WriteValueRecord(root);
        }
        Byte(RecordType::MessageEnd);
    }

private:
    void Byte(RecordType r) { out_.push_back(static_cast<std::uint8_t>(r)); }
    void Byte(std::uint8_t b) { out_.push_back(b); }
    void Int32(std::int32_t v) { Raw(&v, 4); }
    void Raw(const void* p, std::size_t n) {
        // Little-endian hosts only, as every platform the game ships on.
        const auto* b = static_cast<const std::uint8_t*>(p);
        out_.insert(out_.end(), b, b + n);
    }
    // Writes the byte length as a base-128 number, low seven bits first, with the high bit set on
    // every byte but the last. A length of 300 leaves 0x2c and then 2, giving AC 02. The do-while
    // makes an empty string still write its single 0 byte.
    void String(std::string_view s) {
        std::uint32_t n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7f;
            n >>= 7;
            if (n) b |= 0x80;
            out_.push_back(b);
        } while (n);
        Raw(s.data(), s.size());
    }

    // The first request for a node gives it an id and a place in the queue; later ones return the
    // same id. This is what writes a shared node once and keeps the references to it consistent.
    // Nodes are told apart by address, not by content.
    std::int32_t IdOf(const Node* n) {
        auto [it, added] = ids_.try_emplace(n, nextId_);
        if (added) {
            ++nextId_;
            queue_.push_back(n);
        }
        return it->second;
    }

    // Returns the id of a library, first writing its record if the name is new. Because it may
    // emit bytes, it must be called between records and never after a record's type byte has gone
    // out.
    std::int32_t Library(const std::string& name) {
        auto it = libraries_.find(name);
        if (it != libraries_.end()) return it->second;
        std::int32_t id = nextId_++;
        libraries_.emplace(name, id);
        Byte(RecordType::BinaryLibrary);
        Int32(id);
        String(name);
        return id;
    }

    void EnsureLibrary(const TypeInfo& t) {
        if (t.binaryType == BinaryType::Class) Library(t.library);
    }

    // Writes the detail that follows a type byte: the primitive code, the class name, or the class
    // name with its library id. Types in the default branch need none. For Class the library must
    // already have gone through EnsureLibrary, otherwise at() throws.
    void AdditionalInfo(const TypeInfo& t) {
        switch (t.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: Byte(static_cast<std::uint8_t>(t.primitive)); break;
            case BinaryType::SystemClass: String(t.className); break;
            case BinaryType::Class:
                String(t.className);
                Int32(libraries_.at(t.library));
                break;
            default: break;
        }
    }

    void WriteNode(const Node& n) {
        if (n.kind == Node::Kind::Class) WriteClass(n);
        else WriteArray(n);
    }

    // Writes one object as a class description followed by its member values. The description goes
    // out in full only for the first object of a shape; later ones name that object's id instead.
    // Shapes are compared by address, so objects must share one ClassShape to profit from this.
    void WriteClass(const Node& n) {
        const ClassShape& shape = *n.shape;
        const bool typed = !shape.memberTypes.empty();
        // The id was assigned by IdOf when the node was queued; at() throws for a node that never
        // was.
        std::int32_t id = ids_.at(&n);
        auto known = shapes_.find(&shape);
        if (known != shapes_.end()) {
            Byte(RecordType::ClassWithId);
            Int32(id);
            Int32(known->second);
        } else {
            std::int32_t lib = 0;
            // The libraries of the class and of its member types are written before the record
            // type byte below, as they are records of their own and would otherwise land inside
            // this one.
            if (!shape.system) lib = Library(shape.library);
            for (const auto& t : shape.memberTypes) EnsureLibrary(t);
            if (typed) Byte(shape.system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
            else Byte(shape.system ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers);
            Int32(id);
            String(shape.name);
            Int32(static_cast<std::int32_t>(shape.memberNames.size()));
            for (const auto& m : shape.memberNames) String(m);
            if (typed) {
                // Two passes are needed: the format wants the type bytes of all members together,
                // then the additional details in the same order. Merging the loops would make the
                // stream unreadable.
                for (const auto& t : shape.memberTypes) Byte(static_cast<std::uint8_t>(t.binaryType));
                for (const auto& t : shape.memberTypes) AdditionalInfo(t);
            }
            if (!shape.system) Int32(lib);
            // Remembers the id of this object, not of the shape: ClassWithId points back to the
            // first object that carried the description.
            shapes_.emplace(&shape, id);
        }
        // Goes by the names, so the number of values always matches the description; values absent
        // at the end are written from kNull. When memberTypes is filled it must be as long as
        // memberNames, as both are indexed by i.
        for (std::size_t i = 0; i < shape.memberNames.size(); ++i) {
            const Value& v = i < n.values.size() ? n.values[i] : kNull;
            // A member declared primitive is written as bare bytes, since its type is already in
            // the description. Other members, and those of untyped shapes, need a record that says
            // what they are.
            if (typed && shape.memberTypes[i].binaryType == BinaryType::Primitive) Primitive(shape.memberTypes[i].primitive, v);
            else WriteValueRecord(v);
        }
    }

    void WriteArray(const Node& n) {
        const TypeInfo& e = n.elementType;
        std::int32_t id = ids_.at(&n);
        auto length = static_cast<std::int32_t>(n.values.size());
        switch (e.binaryType) {
            case BinaryType::Primitive:
                Byte(RecordType::ArraySinglePrimitive);
                Int32(id);
                Int32(length);
                Byte(static_cast<std::uint8_t>(e.primitive));
                // Elements follow each other without record bytes, as the element type was given
                // once above. There is no null form here, so the run handling below is skipped.
                for (const auto& v : n.values) Primitive(e.primitive, v);
                return;
            case BinaryType::String:
                Byte(RecordType::ArraySingleString);
                Int32(id);
                Int32(length);
                break;
            case BinaryType::Object:
                Byte(RecordType::ArraySingleObject);
                Int32(id);
                Int32(length);
                break;
            default:
                // The library record has to precede the BinaryArray byte, and AdditionalInfo looks
                // its id up afterwards.
                EnsureLibrary(e);
                Byte(RecordType::BinaryArray);
                Int32(id);
                Byte(0);  // single-dimensional
                Int32(1);
                Int32(length);
                Byte(static_cast<std::uint8_t>(e.binaryType));
                AdditionalInfo(e);
                break;
        }
        const auto& vals = n.values;
        for (std::size_t i = 0; i < vals.size();) {
            if (!vals[i].IsNull()) {
                WriteValueRecord(vals[i++]);
                continue;
            }
            // Consecutive nulls are folded into one record: one null takes ObjectNull, 200 take
            // ObjectNullMultiple256 with a count byte, and 300 take ObjectNullMultiple with a
            // 32-bit count. The limit of 255 is the largest count a byte holds.
            std::size_t run = 1;
            while (i + run < vals.size() && vals[i + run].IsNull()) ++run;
            if (run == 1) {
                Byte(RecordType::ObjectNull);
            } else if (run <= 255) {
                Byte(RecordType::ObjectNullMultiple256);
                Byte(static_cast<std::uint8_t>(run));
            } else {
                Byte(RecordType::ObjectNullMultiple);
                Int32(static_cast<std::int32_t>(run));
            }
            i += run;
        }
    }

    // Writes a value as a self-describing record. Nodes are never nested here: only a reference
    // goes out, and IdOf queues the node itself. A Ref value is written as null.
    void WriteValueRecord(const Value& v) {
        switch (v.kind) {
            case Value::Kind::Null:
            case Value::Kind::Ref: Byte(RecordType::ObjectNull); return;
            case Value::Kind::String: {
                // Offers the next id but uses it up only if the text is new. A repeated text
                // becomes a reference to its first occurrence, so equal strings share one id
                // across the whole stream.
                auto [it, added] = strings_.try_emplace(v.s, nextId_);
                if (!added) {
                    Byte(RecordType::MemberReference);
                    Int32(it->second);
                    return;
                }
                ++nextId_;
                Byte(RecordType::BinaryObjectString);
                Int32(it->second);
                String(v.s);
                return;
            }
            case Value::Kind::Node:
                Byte(RecordType::MemberReference);
                Int32(IdOf(v.node));
                return;
            default:
                Byte(RecordType::MemberPrimitiveTyped);
                Byte(static_cast<std::uint8_t>(v.primitive));
                Primitive(v.primitive, v);
                return;
        }
    }

    static std::int64_t AsInt(const Value& v) {
        switch (v.kind) {
            case Value::Kind::UInt: return static_cast<std::int64_t>(v.u);
            case Value::Kind::Double: {
                // Saturate: a float outside the integer range must not reach an undefined cast.
                if (!(v.d == v.d)) return 0;
                // The limit lies a little below 2^63, about 9.223e18, so the cast further down
                // only sees values that fit. NaN has already become 0.
                if (v.d >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
                if (v.d <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
                return static_cast<std::int64_t>(v.d);
            }
            default: return v.i;
        }
    }

    // Writes the bare bytes of a value in the declared type p, whatever kind the value has.
    // Integers are cut to the width of p, so 300 as a Byte becomes 44; a Double loses its fraction
    // first. Decimal and String take their text from v.s.
    void Primitive(PrimitiveType p, const Value& v) {
        std::int64_t x = AsInt(v);
        switch (p) {
            case PrimitiveType::Boolean: Byte(static_cast<std::uint8_t>(x != 0)); break;
            case PrimitiveType::Byte:
            case PrimitiveType::SByte: Byte(static_cast<std::uint8_t>(x)); break;
            case PrimitiveType::Int16:
            case PrimitiveType::UInt16: { auto s = static_cast<std::uint16_t>(x); Raw(&s, 2); break; }
            case PrimitiveType::Int32:
            case PrimitiveType::UInt32: { auto s = static_cast<std::uint32_t>(x); Raw(&s, 4); break; }
            case PrimitiveType::Int64:
            case PrimitiveType::UInt64:
            case PrimitiveType::TimeSpan:
            case PrimitiveType::DateTime: {
                std::uint64_t s = v.kind == Value::Kind::UInt ? v.u : static_cast<std::uint64_t>(x);
                Raw(&s, 8);
                break;
            }
            case PrimitiveType::Single: {
                double d = v.kind == Value::Kind::Double ? v.d : static_cast<double>(x);
                constexpr double kMax = std::numeric_limits<float>::max();
                // Converting a double beyond the float range is undefined in C++, so such values
                // become infinity explicitly. NaN fails both comparisons and passes through the
                // cast.
                auto f = d > kMax ? std::numeric_limits<float>::infinity()
                         : d < -kMax ? -std::numeric_limits<float>::infinity() : static_cast<float>(d);
                Raw(&f, 4);
                break;
            }
            case PrimitiveType::Double: { double f = v.kind == Value::Kind::Double ? v.d : static_cast<double>(x); Raw(&f, 8); break; }
            case PrimitiveType::Char: Utf8(static_cast<std::uint32_t>(v.kind == Value::Kind::UInt ? v.u : x)); break;
            case PrimitiveType::Decimal:
            case PrimitiveType::String: String(v.s); break;
            case PrimitiveType::Null: break;
        }
    }

    // Encodes one character number as one to four UTF-8 bytes, without a length prefix. For
    // example 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
    void Utf8(std::uint32_t c) {
        if (c < 0x80) {
            Byte(static_cast<std::uint8_t>(c));
        } else if (c < 0x800) {
            Byte(static_cast<std::uint8_t>(0xc0 | (c >> 6)));
            Byte(static_cast<std::uint8_t>(0x80 | (c & 0x3f)));
        } else if (c < 0x10000) {
            Byte(static_cast<std::uint8_t>(0xe0 | (c >> 12)));
            Byte(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3f)));
            Byte(static_cast<std::uint8_t>(0x80 | (c & 0x3f)));
        } else {
            Byte(static_cast<std::uint8_t>(0xf0 | ((c >> 18) & 0x07)));
            Byte(static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3f)));
            Byte(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3f)));
            Byte(static_cast<std::uint8_t>(0x80 | (c & 0x3f)));
        }
    }

    static inline const Value kNull{};
    std::vector<std::uint8_t>& out_;
    std::unordered_map<const Node*, std::int32_t> ids_;
    std::unordered_map<std::string, std::int32_t> strings_;
    std::unordered_map<std::string, std::int32_t> libraries_;
    std::unordered_map<const ClassShape*, std::int32_t> shapes_;
    std::vector<const Node*> queue_;
    // One counter feeds objects, strings and libraries alike, so an id is unique across the three
    // tables.
    std::int32_t nextId_ = 1;
};

}  // namespace

// Clearing keeps the capacity of out, so a caller that passes the same buffer again avoids most
// allocations. The fresh Writer makes ids start at 1 for each document.
void WriteTo(const Document& doc, std::vector<std::uint8_t>& out) {
    out.clear();
    Writer(out).Run(doc);
}

std::vector<std::uint8_t> Write(const Document& doc) {
    std::vector<std::uint8_t> out;
    out.reserve(1024);
    WriteTo(doc, out);
    return out;
}

}  // namespace org::quorvel::framework::services::nrbf

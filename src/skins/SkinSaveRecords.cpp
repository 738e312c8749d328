/*
 * Converts skin data between game objects, plain save records and two file forms, binary and JSON.
 * For coloured skins, ToSaved makes the record that a Write takes, and FromSaved turns what a Read
 * filled back into game objects; the open list is read and written directly. Binary writers fill
 * nodes by position, following the shapes declared here, while readers look members up by name. A
 * Read that returns false may have left part of the data in its output, which should then be
 * discarded.
 */
#include "skins/SkinSaveRecords.h"

#include "framework/assets/JsonFields.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace nrbf = org::quorvel::framework::services::nrbf;
using nrbf::PrimitiveType;
using nrbf::TypeInfo;

namespace {

// A function-local static is built on first use. The shapes below need it while this file's
// globals are still being initialised, through kShapesKnown.
const std::string& Library() {
    static const std::string lib(nrbf::kGameLibrary);
    return lib;
}

TypeInfo Int32Type() { return TypeInfo::Primitive(PrimitiveType::Int32); }

// Write fills the values in this same order. Changing the order here alone would store, say, the
// green value under "R".
const std::shared_ptr<const nrbf::ClassShape>& ColorShape() {
    static const auto shape = nrbf::MakeShape("SavedColorSkinData", Library(),
                                              {{"Name", TypeInfo::String()},
                                               {"R", Int32Type()},
                                               {"G", Int32Type()},
                                               {"B", Int32Type()},
                                               {"A", Int32Type()}});
    return shape;
}

const std::shared_ptr<const nrbf::ClassShape>& SkinShape() {
    // The element class named for "Colors" must agree with the name Write passes to MakeClassList
    // and the one ReadSkin asks for.
    static const auto shape = nrbf::MakeShape(
        "SavedColoredSkinData", Library(),
        {{"Id", Int32Type()},
         {"Name", TypeInfo::String()},
         {"SkinName", TypeInfo::String()},
         {"Colors", TypeInfo::SystemClass(nrbf::ClassListName("SavedColorSkinData"))}});
    return shape;
}

const std::shared_ptr<const nrbf::ClassShape>& SkinsShape() {
    static const auto shape = nrbf::MakeShape(
        "SavedColoredSkinsData", Library(), {{"Skins", TypeInfo::SystemClass(nrbf::ClassListName("SavedColoredSkinData"))}});
    return shape;
}

const std::shared_ptr<const nrbf::ClassShape>& OpenShape() {
    static const auto shape = nrbf::MakeShape(
        "SkinOpenData", Library(), {{"Name", TypeInfo::String()}, {"IsOpen", TypeInfo::Primitive(PrimitiveType::Boolean)}});
    return shape;
}

// Known to the reader before any file is read, for records written without member types.
const bool kShapesKnown = [] {
    for (const auto* shape : {&ColorShape(), &SkinShape(), &SkinsShape(), &OpenShape()}) nrbf::RegisterKnownShape(*shape);
    return true;
}();

// The used elements of a list member that must hold objects of className; a null list is empty.
bool ReadClassList(const nrbf::Node& owner, std::string_view member, std::string_view className,
                   std::vector<const nrbf::Node*>& out) {
    const nrbf::Value* list = owner.Member(member);
    // An absent member fails the read, unlike a member that is present but null.
    if (!list) return false;
    out.clear();
    if (list->IsNull()) return true;
    std::span<const nrbf::Value> items;
    if (!nrbf::ListItems(*list, items)) return false;
    for (const auto& item : items) {
        // Null slots are dropped without failing, so out can be shorter than the stored list: {a,
        // null, b} gives two nodes.
        if (item.IsNull()) continue;
        if (item.kind != nrbf::Value::Kind::Node || !item.node->IsClass(className)) return false;
        // Only the pointer is kept, so the nodes must outlive out.
        out.push_back(item.node);
    }
    return true;
}

// Stops at the first field that cannot be read, leaving the earlier ones already set in c.
bool ReadColor(const nrbf::Node& node, SavedColorSkinData& c) {
    return nrbf::ReadString(node, "Name", c.Name) && nrbf::ReadInt32(node, "R", c.R) && nrbf::ReadInt32(node, "G", c.G) &&
           nrbf::ReadInt32(node, "B", c.B) && nrbf::ReadInt32(node, "A", c.A);
}

// Expects a fresh record, because colours are appended to s.Colors without clearing it.
bool ReadSkin(const nrbf::Node& node, SavedColoredSkinData& s) {
    if (!nrbf::ReadInt32(node, "Id", s.Id) || !nrbf::ReadString(node, "Name", s.Name) ||
        !nrbf::ReadString(node, "SkinName", s.SkinName))
        return false;
    std::vector<const nrbf::Node*> colors;
    if (!ReadClassList(node, "Colors", "SavedColorSkinData", colors)) return false;
    for (const nrbf::Node* c : colors) {
        SavedColorSkinData color;
        if (!ReadColor(*c, color)) return false;
        s.Colors.push_back(std::move(color));
    }
    return true;
}

}  // namespace

// Scales a colour channel by 255 and cuts the fraction off toward zero: 0.5 gives 127.5 and is
// saved as 127. The result is not limited to 0 to 255, so 2.0 gives 510 and -1.0 gives -255.
std::int32_t SavedColorComponent(float value) {
    const double scaled = static_cast<double>(value) * 255.0;
    // A NaN or huge component would make the cast undefined; keep the file readable.
    if (!(scaled == scaled)) return 0;
    if (scaled >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    if (scaled <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    // Narrowing to float first rounds a product that lies a hair under a whole number up to it.
    // Truncating the double instead could lose one, and a component from 0 to 255 would not always
    // survive loading and saving again.
    return static_cast<std::int32_t>(std::trunc(static_cast<float>(scaled)));
}

SavedColoredSkinsData ToSaved(const ColoredSkinsData& skins) {
    SavedColoredSkinsData saved;
    saved.Skins.reserve(skins.Skins.size());
    for (const auto& skin : skins.Skins) {
        // Null skins are left out, so positions in the saved list can differ from those in the
        // game's list.
        if (!skin) continue;
        SavedColoredSkinData s{skin->Id, skin->Name, skin->SkinName, {}};
        s.Colors.reserve(skin->Colors.size());
        for (const auto& c : skin->Colors)
            s.Colors.push_back({c.Name, SavedColorComponent(c.Color.r), SavedColorComponent(c.Color.g),
                                SavedColorComponent(c.Color.b), SavedColorComponent(c.Color.a)});
        saved.Skins.push_back(std::move(s));
    }
    return saved;
}

// The way back from ToSaved is not exact for channels that had a fraction: 0.5 was saved as 127
// and returns as about 0.498.
std::unique_ptr<ColoredSkinsData> FromSaved(const SavedColoredSkinsData& saved) {
    auto skins = std::make_unique<ColoredSkinsData>();
    for (const auto& s : saved.Skins) {
        auto skin = std::make_shared<ColoredSkinData>();
        skin->Id = s.Id;
        skin->Name = s.Name;
        skin->SkinName = s.SkinName;
        for (const auto& c : s.Colors)
            skin->Colors.push_back({c.Name, engine::Color(static_cast<float>(c.R / 255.0), static_cast<float>(c.G / 255.0),
                                                          static_cast<float>(c.B / 255.0), static_cast<float>(c.A / 255.0))});
        skins->Skins.push_back(std::move(skin));
    }
    return skins;
}

nrbf::Value org::quorvel::framework::services::BinaryRecord<SavedColoredSkinsData>::Write(nrbf::Document& doc,
                                                                                          const SavedColoredSkinsData& data) {
    std::vector<nrbf::Value> skins;
    skins.reserve(data.Skins.size());
    // Works from the inside out: the colour nodes go into a list, the list into its skin node, and
    // the skins into the root's list, so each value exists before the node that refers to it.
    for (const auto& s : data.Skins) {
        std::vector<nrbf::Value> colors;
        colors.reserve(s.Colors.size());
        for (const auto& c : s.Colors) {
            nrbf::Node* color = doc.NewClass(ColorShape());
            color->values = {nrbf::Value::Str(c.Name), nrbf::Value::Int32(c.R), nrbf::Value::Int32(c.G), nrbf::Value::Int32(c.B),
                             nrbf::Value::Int32(c.A)};
            colors.push_back(nrbf::Value::Of(color));
        }
        nrbf::Node* skin = doc.NewClass(SkinShape());
        // The order must be that of SkinShape: Id, Name, SkinName, Colors.
        skin->values = {nrbf::Value::Int32(s.Id), nrbf::Value::Str(s.Name), nrbf::Value::Str(s.SkinName),
                        nrbf::Value::Of(nrbf::MakeClassList(doc, "SavedColorSkinData", std::move(colors)))};
        skins.push_back(nrbf::Value::Of(skin));
    }
    nrbf::Node* root = doc.NewClass(SkinsShape());
    root->values = {nrbf::Value::Of(nrbf::MakeClassList(doc, "SavedColoredSkinData", std::move(skins)))};
    // The value refers to nodes created through doc, so doc has to stay alive while the value is
    // in use.
    return nrbf::Value::Of(root);
}

bool org::quorvel::framework::services::BinaryRecord<SavedColoredSkinsData>::Read(const nrbf::Value& value,
                                                                                  SavedColoredSkinsData& out) {
    // The root must be a node of this class; a null or a bare list is refused before out is
    // touched.
    if (value.kind != nrbf::Value::Kind::Node || !value.node->IsClass("SavedColoredSkinsData")) return false;
    std::vector<const nrbf::Node*> skins;
    if (!ReadClassList(*value.node, "Skins", "SavedColoredSkinData", skins)) return false;
    // Old contents go only once the list itself has proved readable. A bad skin further on still
    // returns false with the skins before it left in out.
    out.Skins.clear();
    for (const nrbf::Node* node : skins) {
        SavedColoredSkinData s;
        if (!ReadSkin(*node, s)) return false;
        out.Skins.push_back(std::move(s));
    }
    return true;
}

std::string org::quorvel::framework::services::JsonRecord<SavedColoredSkinsData>::Write(const SavedColoredSkinsData& data) {
    // ordered_json keeps the fields in the order they are added; the plain json type would sort
    // them by name.
    nlohmann::ordered_json skins = nlohmann::ordered_json::array();
    for (const auto& s : data.Skins) {
        nlohmann::ordered_json colors = nlohmann::ordered_json::array();
        for (const auto& c : s.Colors) {
            nlohmann::ordered_json color;
            color["Name"] = c.Name;
            color["R"] = c.R;
            color["G"] = c.G;
            color["B"] = c.B;
            color["A"] = c.A;
            colors.push_back(std::move(color));
        }
        nlohmann::ordered_json skin;
        skin["Id"] = s.Id;
        skin["Name"] = s.Name;
        skin["SkinName"] = s.SkinName;
        skin["Colors"] = std::move(colors);
        skins.push_back(std::move(skin));
    }
    nlohmann::ordered_json j;
    j["Skins"] = std::move(skins);
    // With the replace handler, invalid UTF-8 in a name is written as a replacement character; the
    // default handler would throw and nothing would be saved.
    return j.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool org::quorvel::framework::services::JsonRecord<SavedColoredSkinsData>::Read(std::string_view json,
                                                                                SavedColoredSkinsData& out) {
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value, tested on the next line.
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    bool whole = true;
    // A number that does not fit the field is stored as 0 and clears whole, and reading goes on.
    // The result is then false although out holds all the skins.
    const auto number = [&whole](const nlohmann::json& v) {
        const auto n = org::quorvel::framework::WholeNumber<std::int32_t>(v);
        whole = whole && n.has_value();
        return n.value_or(0);
    };
    try {
        out.Skins.clear();
        // A missing "Skins" or "Colors" counts as an empty list, so {} reads as no skins and
        // returns true. The other fields go through at(), which throws when they are missing.
        for (const auto& s : j.value("Skins", nlohmann::json::array())) {
            SavedColoredSkinData skin{number(s.at("Id")), s.at("Name").get<std::string>(), s.at("SkinName").get<std::string>(), {}};
            for (const auto& c : s.value("Colors", nlohmann::json::array()))
                skin.Colors.push_back({c.at("Name").get<std::string>(), number(c.at("R")), number(c.at("G")), number(c.at("B")),
                                       number(c.at("A"))});
            out.Skins.push_back(std::move(skin));
        }
    } catch (const nlohmann::json::exception&) {
        // Reached for a missing field or a name that is not a string; skins completed before it
        // remain in out.
        return false;
    }
    return whole;
}

nrbf::Value org::quorvel::framework::services::BinaryRecord<SkinOpenList>::Write(nrbf::Document& doc, const SkinOpenList& data) {
    std::vector<nrbf::Value> items;
    items.reserve(data.size());
    for (const auto& r : data) {
        nrbf::Node* node = doc.NewClass(OpenShape());
        node->values = {nrbf::Value::Str(r.Name), nrbf::Value::Bool(r.IsOpen)};
        items.push_back(nrbf::Value::Of(node));
    }
    // The list itself is the root here, with no wrapping class as the coloured skins have.
    return nrbf::Value::Of(nrbf::MakeClassList(doc, "SkinOpenData", std::move(items)));
}

bool org::quorvel::framework::services::BinaryRecord<SkinOpenList>::Read(const nrbf::Value& value, SkinOpenList& out) {
    std::span<const nrbf::Value> items;
    // A value that is not a list fails here, before out is cleared.
    if (!nrbf::ListItems(value, items)) return false;
    out.clear();
    for (const auto& item : items) {
        // A null entry is passed over, but an entry of another class or with an unreadable field
        // fails the whole read.
        if (item.IsNull()) continue;
        if (item.kind != nrbf::Value::Kind::Node || !item.node->IsClass("SkinOpenData")) return false;
        SkinOpenData r;
        if (!nrbf::ReadString(*item.node, "Name", r.Name) || !nrbf::ReadBool(*item.node, "IsOpen", r.IsOpen)) return false;
        out.push_back(std::move(r));
    }
    return true;
}

std::string org::quorvel::framework::services::JsonRecord<SkinOpenList>::Write(const SkinOpenList& data) {
    nlohmann::ordered_json j = nlohmann::ordered_json::array();
    for (const auto& r : data) {
        nlohmann::ordered_json entry;
        entry["Name"] = r.Name;
        entry["IsOpen"] = r.IsOpen;
        j.push_back(std::move(entry));
    }
    // As for the coloured skins, a name with invalid UTF-8 must not make dump throw.
    return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool org::quorvel::framework::services::JsonRecord<SkinOpenList>::Read(std::string_view json, SkinOpenList& out) {
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    // The root has to be an array, matching what Write produces; an object is refused with out
    // unchanged.
    if (j.is_discarded() || !j.is_array()) return false;
    try {
        out.clear();
        // Both fields are required, and get<bool> accepts only true or false: an IsOpen of 1
        // throws and the read returns false.
        for (const auto& r : j) out.push_back({r.at("Name").get<std::string>(), r.at("IsOpen").get<bool>()});
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    return true;
}

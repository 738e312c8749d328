#pragma once
// The forms of the skin files: "SkinsData" (user coloured skins, colours as 0..255 integers),
// its JSON twin "SkinsData.json", and "SkinsOpenData" (the ownership list).
#include <cstdint>
#include <string>
#include <vector>

#include "framework/services/save/ServiceSaveData.h"
#include "skins/SkinsData.h"

struct SavedColorSkinData {
    std::string Name;
    std::int32_t R = 0, G = 0, B = 0, A = 0;
};

struct SavedColoredSkinData {
    std::int32_t Id = 0;
    std::string Name;
    std::string SkinName;
    std::vector<SavedColorSkinData> Colors;
};

struct SavedColoredSkinsData {
    std::vector<SavedColoredSkinData> Skins;
};

using SkinOpenList = std::vector<SkinOpenData>;

// Colour components: times 255 truncated toward zero on saving, divided by 255 on loading.
std::int32_t SavedColorComponent(float value);
SavedColoredSkinsData ToSaved(const ColoredSkinsData& skins);
std::unique_ptr<ColoredSkinsData> FromSaved(const SavedColoredSkinsData& saved);

template <>
struct org::quorvel::framework::services::BinaryRecord<SavedColoredSkinsData> {
    static nrbf::Value Write(nrbf::Document& doc, const SavedColoredSkinsData& data);
    static bool Read(const nrbf::Value& value, SavedColoredSkinsData& out);
};

template <>
struct org::quorvel::framework::services::JsonRecord<SavedColoredSkinsData> {
    static std::string Write(const SavedColoredSkinsData& data);
    static bool Read(std::string_view json, SavedColoredSkinsData& out);
};

template <>
struct org::quorvel::framework::services::BinaryRecord<SkinOpenList> {
    static nrbf::Value Write(nrbf::Document& doc, const SkinOpenList& data);
    static bool Read(const nrbf::Value& value, SkinOpenList& out);
};

template <>
struct org::quorvel::framework::services::JsonRecord<SkinOpenList> {
    static std::string Write(const SkinOpenList& data);
    static bool Read(std::string_view json, SkinOpenList& out);
};

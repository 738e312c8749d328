#pragma once
// Owns the skin lists: the authored catalogue and default coloured skins (borrowed), and the
// ownership list and user coloured skins (saved at every change).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/Singleton.h"
#include "skins/SkinsData.h"

class SkinsController : public org::quorvel::framework::LazySingleton<SkinsController> {
public:
    static constexpr std::string_view FILENAME = "SkinsData";
    static constexpr std::string_view FILENAME_OPEN = "SkinsOpenData";
    static constexpr std::string_view FILENAME_JSON = "SkinsData.json";
    static constexpr int START_USER_SKIN_ID = 101;
    static constexpr int LAST_USER_SKIN_ID = 9999;

    // Keeps both catalogues (they must outlive the controller's use) and loads the saved lists.
    void Init(const SkinsData* skinsData, const ColoredSkinsData* defaultColoredSkinsData);

    const std::vector<SkinData>& Skins() const;
    const ColoredSkinsData& DefaultColoredSkinsData() const;
    const ColoredSkinsData& UserColoredSkinsData() const { return *_userColoredSkinsData; }
    const std::vector<SkinOpenData>& SkinsOpenData() const { return _skinsOpenData; }

    // The base skin of that exact name, or null (logged).
    const SkinData* GetSkinData(std::string_view name) const;
    // The default or user coloured skin of that id, or null (logged).
    std::shared_ptr<ColoredSkinData> GetColoredSkinData(int id) const;
    // A new, unsaved coloured skin with the base skin's slots and authored colours.
    static std::shared_ptr<ColoredSkinData> CreateColoredSkinData(const SkinData& skinData);

    // Replaces the user skin of the same id in place, or appends it; then saves. The object
    // itself becomes the list's entry.
    void SaveUserSkin(std::shared_ptr<ColoredSkinData> skinData);
    // The lowest free id from START_USER_SKIN_ID; START_USER_SKIN_ID when every id is taken.
    int GetFreeUserSkinId() const;
    void RemoveColoredSkin(int id);

    bool IsOpen(std::string_view name) const;
    void BuySkin(std::string_view name, const std::function<void()>& callbackComplete,
                 const std::function<void()>& callbackFail);
    void UnlockSkin(std::string_view name);

    bool IsInitialized() const { return _skinsData != nullptr; }

private:
    friend class org::quorvel::framework::LazySingleton<SkinsController>;
    SkinsController();

    void Load();
    void Save();
    void CheckNewSkins();
    static bool OpensFree(const SkinData& skin);

    const SkinsData* _skinsData = nullptr;
    const ColoredSkinsData* _defaultColoredSkinsData = nullptr;
    std::unique_ptr<ColoredSkinsData> _userColoredSkinsData;
    std::vector<SkinOpenData> _skinsOpenData;
};

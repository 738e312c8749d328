/*
 * Keeps the skin catalogues, the player's own coloured skins and the record of which base skins
 * are open. Init stores the two borrowed catalogues and then loads the saved lists, and until it
 * has run the accessors answer from empty catalogues. Look-ups search the lists in order, so their
 * cost grows with the number of skins. Saving or removing a user skin and unlocking a base skin
 * end in Save, which writes both lists together.
 */
#include "skins/SkinsController.h"

#include "framework/analytics/TrackersController.h"
#include "framework/log/Log.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "framework/services/save/ServiceSaveData.h"
#include "skins/SkinSaveRecords.h"

using org::quorvel::framework::services::ServiceSaveData;

namespace {
// A function-local static lives until the program ends, so references to it stay valid, and
// Skins() can be called before Init.
const SkinsData& EmptyCatalogue() {
    static const SkinsData empty;
    return empty;
}
const ColoredSkinsData& EmptyColored() {
    static const ColoredSkinsData empty;
    return empty;
}
}  // namespace

// The user list exists from the start because look-ups and Save dereference it without a null
// check.
SkinsController::SkinsController() : _userColoredSkinsData(std::make_unique<ColoredSkinsData>()) {}

void SkinsController::Init(const SkinsData* skinsData, const ColoredSkinsData* defaultColoredSkinsData) {
    if (!skinsData) Log::E("SkinsController.Init", "skinsData is null");
    if (!defaultColoredSkinsData) Log::E("SkinsController.Init", "defaultColoredSkinsData is null");
    // Both catalogues must be set before Load, which walks Skins() to build or complete the
    // ownership list.
    _skinsData = skinsData ? skinsData : &EmptyCatalogue();
    _defaultColoredSkinsData = defaultColoredSkinsData ? defaultColoredSkinsData : &EmptyColored();
    Load();
}

const std::vector<SkinData>& SkinsController::Skins() const { return (_skinsData ? *_skinsData : EmptyCatalogue()).Skins; }

const ColoredSkinsData& SkinsController::DefaultColoredSkinsData() const {
    return _defaultColoredSkinsData ? *_defaultColoredSkinsData : EmptyColored();
}

// A zero price opens a skin only when the type is COIN: COIN at 0 is open, COIN at 50 is not. A
// type whose value is 2 is open at any price.
bool SkinsController::OpensFree(const SkinData& skin) {
    return (skin.PriceType == PriceType::COIN && skin.PriceValue == 0) || static_cast<std::int32_t>(skin.PriceType) == 2;
}

void SkinsController::Load() {
    if (auto saved = ServiceSaveData::Load<SavedColoredSkinsData>(FILENAME)) {
        _userColoredSkinsData = FromSaved(*saved);
        Log::S("SkinsController.Load", "count loaded userColoredSkinsData = " + std::to_string(_userColoredSkinsData->Skins.size()));
    } else {
        _userColoredSkinsData = std::make_unique<ColoredSkinsData>();
    }

    // Init may run again, and without this the default records would be appended to those of the
    // earlier run.
    _skinsOpenData.clear();
    if (auto open = ServiceSaveData::Load<SkinOpenList>(FILENAME_OPEN)) {
        _skinsOpenData = std::move(*open);
        // A saved list can be older than the catalogue, so skins it lacks are added before it is
        // used.
        CheckNewSkins();
        Log::S("SkinsController.Load", "count loaded skinsOpenData = " + std::to_string(_skinsOpenData.size()));
    } else {
        for (const auto& skin : Skins()) _skinsOpenData.push_back({skin.Name, OpensFree(skin)});
    }
}

// Only missing names are appended. A known record keeps its IsOpen even if the skin's price has
// changed since, and records of skins no longer in the catalogue stay in the list.
void SkinsController::CheckNewSkins() {
    for (const auto& skin : Skins()) {
        bool known = false;
        for (const auto& record : _skinsOpenData) {
            if (record.Name == skin.Name) {
                known = true;
                break;
            }
        }
        if (!known) _skinsOpenData.push_back({skin.Name, OpensFree(skin)});
    }
}

// Both forms of the user skins are written from one converted copy, so they hold the same data.
// Load asks for FILENAME, not for the JSON twin.
void SkinsController::Save() {
    const SavedColoredSkinsData saved = ToSaved(*_userColoredSkinsData);
    ServiceSaveData::Save(saved, FILENAME);
    ServiceSaveData::SaveJson(saved, FILENAME_JSON);
    ServiceSaveData::Save(_skinsOpenData, FILENAME_OPEN);
}

// The result points into the catalogue's vector, so it must not be kept after that catalogue
// changes or goes away.
const SkinData* SkinsController::GetSkinData(std::string_view name) const {
    for (const auto& skin : Skins()) {
        if (skin.Name == name) return &skin;
    }
    Log::E("SkinsController.GetSkinData", "not find skinData = " + std::string(name));
    return nullptr;
}

// Default skins are searched first and win if a user skin has the same id. The caller shares the
// list's own object, so edits to it show in the list at once, but reach the files only with the
// next Save.
std::shared_ptr<ColoredSkinData> SkinsController::GetColoredSkinData(int id) const {
    for (const auto& skin : DefaultColoredSkinsData().Skins) {
        if (skin && skin->Id == id) return skin;
    }
    for (const auto& skin : _userColoredSkinsData->Skins) {
        if (skin && skin->Id == id) return skin;
    }
    Log::E("SkinsController.GetColoredSkinData", "not find skin data = " + std::to_string(id));
    return nullptr;
}

// Id stays 0 here. The caller must set one, such as from GetFreeUserSkinId, before SaveUserSkin,
// which matches entries by Id.
std::shared_ptr<ColoredSkinData> SkinsController::CreateColoredSkinData(const SkinData& skinData) {
    auto skin = std::make_shared<ColoredSkinData>();
    skin->SkinName = skinData.Name;
    skin->Colors = skinData.Prefab.Colors();
    return skin;
}

void SkinsController::SaveUserSkin(std::shared_ptr<ColoredSkinData> skinData) {
    if (!skinData) {
        Log::E("SkinsController.SaveUserSkin", "skinData is null");
        return;
    }
    auto& skins = _userColoredSkinsData->Skins;
    bool replaced = false;
    for (auto& entry : skins) {
        if (entry && entry->Id == skinData->Id) {
            entry = std::move(skinData);
            replaced = true;
            break;
        }
    }
    // After a replacement skinData has been moved from, so it must not be appended as well.
    if (!replaced) skins.push_back(std::move(skinData));
    Save();
}

int SkinsController::GetFreeUserSkinId() const {
    for (int id = START_USER_SKIN_ID; id <= LAST_USER_SKIN_ID; ++id) {
        // With 101 and 102 taken the result is 103. The look-up logs an error for the id it does
        // not find, so that entry in the log is normal here.
        if (!GetColoredSkinData(id)) return id;
    }
    return START_USER_SKIN_ID;
}

void SkinsController::RemoveColoredSkin(int id) {
    std::shared_ptr<ColoredSkinData> skin = GetColoredSkinData(id);
    if (!skin) {
        Log::E("SkinsController.RemoveColoredSkin", "not find skin with id = " + std::to_string(id));
        return;
    }
    auto& skins = _userColoredSkinsData->Skins;
    for (auto it = skins.begin(); it != skins.end(); ++it) {
        // The comparison is by object, and only the user list is searched, so a default skin found
        // by this id is never removed.
        if (*it == skin) {
            skins.erase(it);
            break;
        }
    }
    Save();
}

bool SkinsController::IsOpen(std::string_view name) const {
    for (const auto& record : _skinsOpenData) {
        if (record.Name == name) return record.IsOpen;
    }
    return false;
}

void SkinsController::BuySkin(std::string_view name, const std::function<void()>& callbackComplete,
                              const std::function<void()>& callbackFail) {
    const SkinData* skin = GetSkinData(name);
    // An unknown name ends the purchase with a log entry; neither callback runs.
    if (!skin) {
        Log::E("SkinsController.BuySkin", "skinData is null for name = " + std::string(name));
        return;
    }
    // Copy what the callbacks might outlive: a callback may re-initialise the catalogue.
    const std::string skinName = skin->Name;
    const ::PriceType priceType = skin->PriceType;
    const int price = skin->PriceValue;
    // Any type other than COIN is charged in gems.
    const std::string_view resource = priceType == PriceType::COIN ? Constants::RES_COIN : Constants::RES_GEM;

    UserDataController& user = UserDataController::Instance();
    if (user.GetResourceValue(resource) >= price) {
        // The price is taken and the unlock saved before callbackComplete runs, so the callback
        // already sees the new state. With 100 coins and a price of 30, the change is -30.
        user.ChangeResource(resource, -price);
        UnlockSkin(skinName);
        if (callbackComplete) callbackComplete();
        TrackersController::BuySkin(static_cast<int>(priceType), skinName);
    } else if (callbackFail) {
        callbackFail();
    }
}

// A name without a record changes nothing and writes nothing.
void SkinsController::UnlockSkin(std::string_view name) {
    for (auto& record : _skinsOpenData) {
        if (record.Name == name) {
            record.IsOpen = true;
            Save();
        }
    }
}

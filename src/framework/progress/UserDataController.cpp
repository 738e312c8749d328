/*
 * Keeps one player record in memory and routes each resource operation through it, then to storage
 * and listeners as needed. Init has to run first, since it loads the record, links the catalogue
 * and sets the flag that permits saving.
 */
#include "framework/progress/UserDataController.h"

#include "framework/analytics/TrackersController.h"
#include "framework/log/Log.h"
#include "framework/progress/Constants.h"

using org::quorvel::framework::services::ServiceSaveData;

void UserDataController::Init(const ::MiniGamesData* miniGamesData, const ::PlayersData* playersData,
                              const ResourcesConfigData* config) {
    _miniGamesData = miniGamesData;
    _playersData = playersData;
    _userData = ServiceSaveData::Load<UserData>(FILENAME);
    if (!_userData) _userData = std::make_unique<UserData>();
    // The catalogue link is not stored, so a loaded record needs it as much as a fresh one.
    _userData->Init(config);
    _initialized = true;
}

UserData& UserDataController::GetUserData() {
    if (!_userData) {
        // Used before Init: work in memory and never save, so the file on disk is not replaced.
        Log::E("UserDataController", "used before Init; changes are not saved");
        _userData = std::make_unique<UserData>();
    }
    return *_userData;
}

void UserDataController::Save() {
    // The flag is set only after Init has created the record, so the dereference never meets a
    // null pointer.
    if (_initialized) ServiceSaveData::Save(*_userData, FILENAME);
}

int UserDataController::GetResourceValue(std::string_view id) { return GetUserData().GetResourceData(id).Value; }

void UserDataController::SetResource(std::string_view id, int value, bool needSave) {
    GetUserData().SetResource(id, value);
    // With needSave false the value stays in memory until a later save writes the whole record;
    // listeners are told either way.
    if (needSave) Save();
    OnUserUpdate.Invoke(id, value, nullptr);
}

void UserDataController::ChangeResource(std::string_view id, int delta, engine::Transform* fromTransform) {
    int value = GetUserData().ChangeResource(id, delta);
    Save();
    OnUserUpdate.Invoke(id, value, fromTransform);
    // Trackers receive the requested delta, even when saturation made the balance move by less.
    TrackersController::ChangeResource(id, delta);
}

void UserDataController::DeleteResource(std::string_view id) {
    GetUserData().DeleteResource(id);
    Save();
    // GetResourceValue adds the entry again with its default, after the save and in memory only,
    // so listeners hear the default. Without listeners the entry stays absent.
    if (!OnUserUpdate.Empty()) OnUserUpdate.Invoke(id, GetResourceValue(id), nullptr);
}

std::shared_ptr<engine::Sprite> UserDataController::GetResourceSprite(std::string_view id) {
    return GetUserData().GetResourceSprite(id);
}

bool UserDataController::IsUseBots() { return GetResourceValue(Constants::RES_USE_BOTS) != 0; }

bool UserDataController::SinglePlayerGame() { return GetResourceValue(Constants::RES_SINGLE_PLAYER) == 1; }

/*
 * Counts finished matches against a threshold and turns the player's answer into a higher
 * threshold or a visit to the store page. Init runs from the constructor, loads both counters and
 * builds the URL once; after that the members are the working copies and each change is written
 * through to PlayerPrefs. CheckAfterWin raises only the count, Rate and Later only the threshold,
 * so a prompt left unanswered is due again at the next match.
 */
#include "menus/rate/RateGameController.h"

#include <climits>

#include "engine/platform/OpenURL.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/boot/BaseGameConfig.h"
#include "framework/log/Log.h"
#include "menus/core/MenusController.h"
#include "menus/rate/RateGameMenu.h"

using engine::PlayerPrefs;

namespace {

// Works byte by byte, so a space becomes %20 and a multi-byte character several escapes. Reading
// each byte as unsigned keeps c >> 4 within 0..15.
std::string QueryValue(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string RateGameController::BuildStoreUrl(std::string_view storeAddress, std::string_view applicationId) {
    if (storeAddress.empty()) return {};
    std::string_view address = storeAddress;
    while (!address.empty() && address.back() == '/') address.remove_suffix(1);
    constexpr std::string_view scheme = "https://";
    // Trailing slashes are gone by now, so one found after the scheme means a path, and STORE_PATH
    // could not follow the host directly.
    const bool plainHost = address.size() > scheme.size() && address.substr(0, scheme.size()) == scheme &&
                           address.find_first_of("/?#@ \t\r\n\"'\\", scheme.size()) == std::string_view::npos;
    if (!plainHost || applicationId.empty()) {
        Log::E("RateGameController.Init", "store address '" + std::string(storeAddress) +
                                              "' is not https://host, or the game has no id; the prompt stays off");
        return {};
    }
    return std::string(address) + std::string(STORE_PATH) + "?id=" + QueryValue(applicationId);
}

void RateGameController::Init() {
    const auto& app = org::quorvel::framework::BaseGameConfig::AppData;
    _appUrl = app ? BuildStoreUrl(app->StoreAddress, app->AppBundle) : std::string();
    _needTries = PlayerPrefs::GetInt(NEED_COUNT_TRIES_KEY, MAX_TRIES);
    _tries = PlayerPrefs::GetInt(COUNT_TRIES_KEY, 0);
}

bool RateGameController::CheckAfterWin() {
    // Counted and saved before the other checks, so matches add up even while the prompt cannot be
    // shown.
    if (_tries < INT_MAX) ++_tries;
    PlayerPrefs::SetInt(COUNT_TRIES_KEY, _tries);
    if (_tries < _needTries || _appUrl.empty()) return false;
    MenusController* menus = MenusController::Instance();
    if (!menus || !menus->HasTemplate<RateGameMenu>()) return false;
    menus->Show<RateGameMenu>();
    return true;
}

void RateGameController::IncNeedTries(int value) {
    // Compares before adding, because the sum itself could overflow. The step goes onto the old
    // threshold: 5 becomes 20 after Later.
    _needTries = _needTries > INT_MAX - value ? INT_MAX : _needTries + value;
    PlayerPrefs::SetInt(NEED_COUNT_TRIES_KEY, _needTries);
}

void RateGameController::Rate(int stars) {
    if (stars < 4) {
        IncNeedTries(STEP_LOW_RATING_TRIES);
        return;
    }
    if (!_appUrl.empty()) {
        if (OpenUrl) OpenUrl(_appUrl);
        else engine::OpenURL(_appUrl);
    }
    IncNeedTries(STEP_RATED_TRIES);
}

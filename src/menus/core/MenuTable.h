#pragma once
// Parameters handed to a menu when it is shown: text keys to values of any type. The same table
// type as a scene request's, so a screen can pass its table on to the scene loader unchanged.
//
//   MenusController::Instance()->Show<FastAlertMenu>({{"text", std::string("strComingSoon")}});
//   if (auto* players = MenuValue<std::vector<Player*>>(data, "Players")) ...
#include <any>
#include <map>
#include <string>
#include <string_view>

using MenuTable = std::map<std::string, std::any>;

// The value under key when it holds exactly a T; null when the table, the key or the type is missing.
template <class T>
const T* MenuValue(const MenuTable* data, std::string_view key) {
    if (!data) return nullptr;
    auto it = data->find(std::string(key));
    if (it == data->end()) return nullptr;
    return std::any_cast<T>(&it->second);
}

// A text under key, stored as std::string, std::string_view or a C string; false when absent.
bool MenuText(const MenuTable* data, std::string_view key, std::string& out);

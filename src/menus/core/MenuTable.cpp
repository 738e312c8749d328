/*
 * Tries the three text types in turn, because std::any_cast matches exact types only; out is left
 * untouched when the result is false.
 */
#include "menus/core/MenuTable.h"

bool MenuText(const MenuTable* data, std::string_view key, std::string& out) {
    if (const auto* s = MenuValue<std::string>(data, key)) {
        out = *s;
        return true;
    }
    if (const auto* v = MenuValue<std::string_view>(data, key)) {
        out = std::string(*v);
        return true;
    }
    if (const auto* c = MenuValue<const char*>(data, key)) {
        // A std::string must not be built from a null pointer.
        if (!*c) return false;
        out = *c;
        return true;
    }
    return false;
}

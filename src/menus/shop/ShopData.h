#pragma once
// The shop's packs: each binds to a ShopItem by id and grants its resources, in order, after a
// watched rewarded video (REWARD_AD) or at a tap (price type 2).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/progress/ResourceData.h"
#include "framework/services/save/ServiceSaveData.h"
#include "skins/PriceType.h"

struct ShopElementData {
    std::string Id;
    ::PriceType PriceType = ::PriceType::REWARD_AD;
    std::vector<ResourceData> Resources;
};

class ShopData {
public:
    static constexpr std::string_view RESOURCE_FILE = "data/shop.json";
    // Granted at a tap.
    static constexpr ::PriceType PRICE_TAP = static_cast<::PriceType>(2);

    std::vector<ShopElementData> Elements;

    // The first entry with that id, or null.
    const ShopElementData* Find(std::string_view id) const;

    // Why the entry cannot be granted (no id, a resource without an id, an amount below 1), or
    // empty when it can. A pack never takes anything away.
    static std::string Problem(const ShopElementData& entry);

    // The packaged shop. Entries with a problem are left out with a logged error; a missing or
    // unreadable file gives an empty shop (logged).
    static std::unique_ptr<ShopData> LoadDefault();
    static std::unique_ptr<ShopData> FromJson(std::string_view json, std::string_view source);
};

template <>
struct org::quorvel::framework::services::JsonRecord<ShopData> {
    // False only when the text is no shop at all; bad entries are left out, each logged.
    static bool Read(std::string_view json, ShopData& out);
};

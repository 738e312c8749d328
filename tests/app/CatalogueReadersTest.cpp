// Every authored catalogue the game reads at start: a value of the wrong type is logged with the
// file, the field and the type it must have, and costs that value (or that record), never the
// rest of the file and never the process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "framework/boot/AppData.h"
#include "framework/localization/LocalizationData.h"
#include "framework/progress/ResourcesConfigData.h"
#include "framework/sound/SoundData.h"
#include "menus/shop/ShopData.h"
#include "menus/spin/SpinConfig.h"
#include "shared/skins/SkinsContent.h"
#include "skins/theme/SkinsElements.h"

namespace fs = std::filesystem;
namespace fw = org::quorvel::framework;
using fw::services::JsonRecord;

namespace {

// Runs a table of small inputs, each through one reader. Every case must match twice: a short text
// of what was read, which shows what the bad value cost, and one expected error line.
TEST(CatalogueReaders, WrongValueTypesAreReportedAndCostOnlyThatValue) {
    std::vector<std::string> errors;
    engine::Callback<void(std::string_view, std::string_view, engine::LogKind)> hook(
        [&](std::string_view text, std::string_view, engine::LogKind kind) {
            // The text is copied into a string because the view need not stay valid after the
            // callback returns. Messages of other kinds are dropped.
            if (kind == engine::LogKind::Error) errors.emplace_back(text);
        });
    engine::Application::logMessageReceived.Add(hook);
    // A directory of its own lets the clean-up at the end delete it whole.
    const fs::path dir = fs::path(CP_BINARY_DIR) / "app_test" / "CatalogueReaders";
    fs::create_directories(dir);
    // The coloured skins case needs this table: its record names skin "A", which has to exist
    // here.
    const auto skins = content::skins::SkinsDataFromJson(R"({"Skins": [{"Name": "A", "Body": "buddy"}]})");
    ASSERT_NE(skins, nullptr);

    struct Case {
        const char* what;
        // Runs only inside the loop below, after the error list has been emptied, so the errors
        // found belong to this case alone.
        std::function<std::string()> read;  // what was read, in short
        std::string read_as;
        std::string logged;  // in one error line
    } cases[] = {
        {"sound table: a wrong volume keeps the full one",
         [] {
             // "loud" falls back to volume 1 and the number 1 is not taken as true for "loop", so
             // the first sound plays once. Record b is still read, which makes two sounds. Cutting
             // the printed volume to three characters turns 1.000000 into 1.0.
             auto t = fw::services::SoundAssetData::Parse(
                 R"({"sounds": [{"id": "a", "volume": "loud", "loop": 1}, {"id": "b", "volume": 0.5}]})", ".", "sounds.json");
             return t ? std::to_string(t->sounds.size()) + " " + std::to_string(t->sounds[0].Volume).substr(0, 3) +
                            (t->sounds[0].Loop ? " loop" : " once")
                      : "null";
         },
         "2 1.0 once", R"(sounds.json, record 1 (a): "volume" must be a number, not string; using 1)"},
        {"sound table: an id that is no string",
         [] {
             // The record stays with an empty id. With no id to show, the message gives the record
             // number alone, unlike "record 1 (a)" above.
             auto t = fw::services::SoundAssetData::Parse(R"({"sounds": [{"id": 7}]})", ".", "sounds.json");
             return t ? std::to_string(t->sounds.size()) + " '" + t->sounds[0].Id + "'" : "null";
         },
         "1 ''", R"(sounds.json, record 1: "id" must be a string, not number)"},
        {"resources: one bad default keeps the catalogue",
         [] {
             // Two different costs in one list: "coin" loses only its default and gets 0, while
             // the record whose "Id" is a number is left out altogether. "gem" between them is
             // untouched.
             ResourcesConfigData data;
             const bool ok = JsonRecord<ResourcesConfigData>::Read(
                 R"({"Resources": [{"Id": "coin", "DefaultValue": "ten"}, {"Id": "gem", "DefaultValue": 3}, {"Id": 4}]})", data);
             if (!ok) return std::string("lost");
             std::string out;
             for (const auto& r : data.Resources) out += r.Id + "=" + std::to_string(r.DefaultValue) + " ";
             return out;
         },
         "coin=0 gem=3 ", R"(resources.json, record 1 (coin): "DefaultValue" must be a whole number, not string; using 0)"},
        {"language table: a text that is no string",
         [] {
             // The bad "Name" reads back as "English", the same text as the "Id". Of the two texts
             // only "a" remains, so the size is 1.
             fw::LocalizationData table;
             if (!fw::LocalizationsData::ParseTable(R"({"Id": "English", "Name": 5, "Texts": {"a": "A", "b": 3}})", table, "en.json"))
                 return std::string("lost");
             return table.Name + " " + std::to_string(table.Texts.size());
         },
         "English 1", R"(en.json: "Texts" "b" must be a string, not 3; that text is left out)"},
        {"app.json: a wrong name keeps the rest",
         [&] {
             const fs::path file = dir / "app.json";
             // The stream is a temporary, so the file is flushed and closed at the end of this
             // statement, before LoadAppData opens it.
             std::ofstream(file) << R"({"Name": 5, "Version": "1.2", "VersionCode": "x", "Scenes": ["A", 3], "IsDebug": true})";
             auto d = fw::LoadAppData(file.string());
             // "VersionCode" falls back to 0, and one wrong entry in "Scenes" empties the whole
             // list rather than leaving "A". "IsDebug" comes after all the bad fields and must
             // still be read.
             return d ? "'" + d->Name + "' " + d->Version + " " + std::to_string(d->VersionCode) + " " + std::to_string(d->Scenes.size()) +
                            (d->IsDebug ? " debug" : "")
                      : "null";
         },
         "'' 1.2 0 0 debug", R"(app.json: "Name" must be a string, not 5; keeping the default)"},
        {"skins: a body that is no string skips the skin",
         [] {
             // A skin can't do without its body, so A is dropped. B has a number for "Icon" and is
             // kept, since that field is not essential.
             auto d = content::skins::SkinsDataFromJson(
                 R"({"Skins": [{"Name": "A", "Body": 5}, {"Name": "B", "Body": "buddy", "Icon": 3}]})", "skins.json");
             return d ? std::to_string(d->Skins.size()) + " " + d->Skins[0].Name : "null";
         },
         "1 B", R"(skins.json, record 1 (A): "Body" must be a string, not number)"},
        {"coloured skins: a name that is no string keeps the skin",
         [&] {
             // The text "no" is not taken as false: the skin stays read-only. The name becomes
             // empty and the skin is still kept.
             auto d = content::skins::ColoredSkinsDataFromJson(
                 R"({"Skins": [{"Id": 1, "Name": 2, "SkinName": "A", "IsReadOnly": "no"}]})", *skins, "colored_skins.json");
             return d ? std::to_string(d->Skins.size()) + " '" + d->Skins[0]->Name + "'" + (d->Skins[0]->IsReadOnly ? " ro" : "")
                      : "null";
         },
         "1 '' ro", R"(colored_skins.json, record 1: "Name" must be a string, not number)"},
        {"theme elements: an id that is no string",
         [] {
             // The element is kept, and its id reads as "Unknown".
             auto d = Skins::SkinsElementsData::FromJson(R"({"Elements": [{"Id": 3, "Type": "Color", "Color": "#FF0000"}]})",
                                                         "skins_elements.json");
             return d ? std::to_string(d->Elements.size()) + " " + d->Elements[0]->Id : "null";
         },
         "1 Unknown", R"(skins_elements.json, record 1: "Id" must be a string, not number)"},
        {"shop: a value that is no number leaves the pack out",
         [] {
             ShopData shop;
             // Read gets no file name, so the one in the message comes from the reader itself.
             // Pack p is dropped whole because its single resource holds the text "5"; q differs
             // only in having the number 5.
             JsonRecord<ShopData>::Read(
                 R"({"Elements": [{"Id": "p", "PriceType": "COIN", "Resources": [{"Id": "coin", "Value": "5"}]},
                                  {"Id": "q", "PriceType": "COIN", "Resources": [{"Id": "coin", "Value": 5}]}]})",
                 shop);
             return std::to_string(shop.Elements.size()) + " " + shop.Elements[0].Id;
         },
         "1 q", R"(data/shop.json, element 1: "Resources" holds {"Id":"coin","Value":"5"}: each must have a whole number "Value")"},
        {"wheel: prizes that are no list",
         [] {
             SpinConfig wheel;
             // An object in place of the list gives no prizes, and the colour after it is still
             // read.
             JsonRecord<SpinConfig>::Read(R"({"Prizes": {"coin": 1}, "Colors": ["#FF0000"]})", wheel);
             return std::to_string(wheel.Prizes.size()) + " " + std::to_string(wheel.Colors.size());
         },
         "0 1", R"(data/spin.json: "Prizes" must be a list, not object; using none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before the read: an error left over from the case before could otherwise
        // satisfy this one.
        errors.clear();
        EXPECT_EQ(c.read(), c.read_as);
        bool found = false;
        // One line has to contain the expected text. Text around it and further errors are
        // allowed, as several inputs hold more than one wrong value.
        for (const auto& e : errors) found = found || e.find(c.logged) != std::string::npos;
        EXPECT_TRUE(found) << ::testing::PrintToString(errors);
    }
    engine::Application::logMessageReceived.Remove(hook);
    fs::remove_all(dir);
}

}  // namespace

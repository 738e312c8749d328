#pragma once
// Icons of user coloured skins, read from the save folder once per file name and then kept.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/Singleton.h"

namespace engine {
class Texture2D;
}

class ServiceTexturesCache : public org::quorvel::framework::LazySingleton<ServiceTexturesCache> {
public:
    // The picture saved under that file name, or null; a missing file is remembered as null too.
    std::shared_ptr<engine::Texture2D> GetTexture(std::string_view path);
    // Forgets the file, so that the next GetTexture reads it again (call before rewriting it).
    void ClearTexture(std::string_view path);

private:
    friend class org::quorvel::framework::LazySingleton<ServiceTexturesCache>;
    ServiceTexturesCache() = default;
    std::map<std::string, std::shared_ptr<engine::Texture2D>, std::less<>> _texturesMap;
};

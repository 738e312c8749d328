#include "framework/assets/AssetPaths.h"

#include <cstdlib>
#include <filesystem>

namespace org::quorvel::framework {

namespace {
std::string& Root() {
    static std::string root;
    return root;
}

#ifndef CP_ASSETS_FROM_BIN
#define CP_ASSETS_FROM_BIN "../share/cornerparty/assets"
#endif

// Looked up in this order: the CP_ASSETS variable, "assets" beside the executable (a copied build),
// the installed tree relative to the executable (so a moved prefix still works), the source tree
// the game was built from.
std::string Discover() {
    if (const char* env = std::getenv("CP_ASSETS"); env && *env) return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const auto& candidate : {exe.parent_path() / "assets", exe.parent_path() / CP_ASSETS_FROM_BIN}) {
            if (std::filesystem::is_directory(candidate / "data", ec)) return candidate.lexically_normal().string();
        }
    }
    return CP_ASSETS_DIR;
}
}  // namespace

const std::string& AssetsRoot() {
    if (Root().empty()) Root() = Discover();
    return Root();
}

void SetAssetsRoot(std::string root) { Root() = std::move(root); }

std::string AssetPath(const std::string& relative) { return AssetsRoot() + "/" + relative; }

}  // namespace org::quorvel::framework

#include "framework/assets/AssetPaths.h"

#include <cstdlib>
#include <filesystem>

namespace org::quorvel::framework {

namespace {
std::string& Root() {
    static std::string root;
    return root;
}

std::string Discover() {
    if (const char* env = std::getenv("CP_ASSETS"); env && *env) return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto beside = exe.parent_path() / "assets";
        if (std::filesystem::is_directory(beside, ec)) return beside.string();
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

#pragma once
// Where authored data is found at run time.
#include <string>

namespace org::quorvel::framework {

// The assets folder: CP_ASSETS env var, else "assets" beside the executable, else the source tree's.
const std::string& AssetsRoot();
void SetAssetsRoot(std::string root);
std::string AssetPath(const std::string& relative);

}  // namespace org::quorvel::framework

#pragma once
// Opens a web page in the system's browser. Only http and https addresses without spaces or
// control characters are opened; anything else is refused with a logged error. Headless runs
// never start a browser: they log the address instead.
#include <string>
#include <string_view>

namespace engine {

bool OpenURL(std::string_view url);
// The last address opened (or logged headless); for checks.
const std::string& LastOpenedURL();

}  // namespace engine

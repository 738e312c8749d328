#pragma once
// A QR code's modules for a short text (the controller page's address), with error correction
// strong enough for a photo of a screen across a room.
#include <string>
#include <vector>

namespace org::quorvel::framework::phones {

struct QrCode {
    int size = 0;  // modules per side; 0 when the text could not be encoded
    std::vector<bool> dark;  // size * size, row by row from the top
    bool Dark(int x, int y) const { return dark[static_cast<std::size_t>(y * size + x)]; }
};

QrCode EncodeQr(const std::string& text);

}  // namespace org::quorvel::framework::phones

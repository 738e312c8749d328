/*
 * Turns a text into a square grid of dark and light modules with libqrencode; a failed encoding
 * leaves the size at 0.
 */
#include "framework/phones/QrCode.h"

#include <qrencode.h>

namespace org::quorvel::framework::phones {

QrCode EncodeQr(const std::string& text) {
    QrCode out;
    QRcode* code = QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M);
    if (!code) return out;
    out.size = code->width;
    out.dark.resize(static_cast<std::size_t>(code->width) * code->width);
    // Only the lowest bit tells dark from light; the others carry the library's own marks.
    for (std::size_t i = 0; i < out.dark.size(); ++i) out.dark[i] = (code->data[i] & 1) != 0;
    QRcode_free(code);
    return out;
}

}  // namespace org::quorvel::framework::phones

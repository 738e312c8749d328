#include <gtest/gtest.h>

#include "framework/phones/QrCode.h"

using namespace org::quorvel::framework::phones;

namespace {

// A finder pattern: a dark 7x7 ring, a light ring inside it, a dark 3x3 centre.
bool FinderAt(const QrCode& code, int left, int top) {
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            const int ring = std::max(std::abs(x - 3), std::abs(y - 3));
            if (code.Dark(left + x, top + y) != (ring != 2)) return false;
        }
    return true;
}

TEST(QrCode, EncodesTheAddressWithItsFinderPatternsInThreeCorners) {
    const QrCode code = EncodeQr("http://192.168.100.200:65535/?code=K7F3QXPM");
    ASSERT_GT(code.size, 20);
    EXPECT_EQ((code.size - 17) % 4, 0);  // a real version's side
    EXPECT_EQ(code.dark.size(), static_cast<std::size_t>(code.size * code.size));
    EXPECT_TRUE(FinderAt(code, 0, 0));
    EXPECT_TRUE(FinderAt(code, code.size - 7, 0));
    EXPECT_TRUE(FinderAt(code, 0, code.size - 7));
    EXPECT_FALSE(FinderAt(code, code.size - 7, code.size - 7));
}

}  // namespace

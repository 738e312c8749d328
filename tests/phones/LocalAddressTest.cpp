#include <gtest/gtest.h>

#include "framework/phones/LocalAddress.h"

using namespace org::quorvel::framework::phones;

namespace {

TEST(LocalAddress, ListensOnlyWhereTheLocalNetworkReaches) {
    const std::vector<std::string> interfaces = {"127.0.0.1", "192.168.1.20", "10.0.0.7", "203.0.113.5", "172.20.1.1"};
    struct Case {
        const char* address;
        bool allowed;
    } cases[] = {
        {"127.0.0.1", true},
        {"127.0.0.2", true},  // all of loopback stays on this machine
        {"192.168.1.20", true},
        {"10.0.0.7", true},
        {"172.20.1.1", true},
        {"0.0.0.0", false},  // every interface at once
        {"203.0.113.5", false},  // public, though this machine's
        {"192.168.1.21", false},  // private, but someone else's
        {"172.32.0.1", false},  // just outside 172.16/12
        {"::", false},
        {"localhost", false},
        {"192.168.1.20 ", false},
        {"", false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(AllowedBindAddress(c.address, interfaces, error), c.allowed) << c.address;
        EXPECT_EQ(error.empty(), c.allowed) << c.address;
    }
}

}  // namespace

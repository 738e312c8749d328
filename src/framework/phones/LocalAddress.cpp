/*
 * Lists this machine's IPv4 addresses, picks one to offer to phones and checks whether a given
 * address may be listened on. Addresses are parsed into host-order numbers so that ranges can be
 * tested with shifts. AllowedBindAddress takes the interface list as an argument and does not
 * query the system itself.
 */
#include "framework/phones/LocalAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

namespace org::quorvel::framework::phones {

namespace {

bool Parse(const std::string& text, uint32_t& host) {
    in_addr a{};
    if (inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
    host = ntohl(a.s_addr);
    return true;
}

bool Loopback(uint32_t a) { return (a >> 24) == 127; }

// Compares leading bits only. For 172.16/12 the top 12 bits must equal 172 * 16 + 1 = 2753: a
// second octet of 20 gives 2753 and matches, 32 gives 2754 and does not.
bool Private(uint32_t a) {
    return (a >> 24) == 10 || (a >> 20) == ((172u << 4) | 1u) || (a >> 16) == ((192u << 8) | 168u);
}

}  // namespace

namespace {

struct Interface {
    std::string name, address;
};

std::vector<Interface> Interfaces() {
    std::vector<Interface> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return out;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        // An interface can have no address at all, so the null test must come before the family is
        // read. An interface with several IPv4 addresses yields an entry for each.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP)) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) out.push_back({i->ifa_name ? i->ifa_name : "", text});
    }
    freeifaddrs(list);
    return out;
}

// Bridges of containers and virtual machines carry private addresses no phone can reach.
bool Virtual(const std::string& name) {
    for (const char* prefix : {"docker", "br-", "veth", "virbr", "vmnet", "vboxnet", "lxc", "tun", "tap", "wg"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace

std::vector<std::string> InterfaceAddresses() {
    std::vector<std::string> out;
    for (const Interface& i : Interfaces()) out.push_back(i.address);
    return out;
}

std::string DefaultPhoneAddress() {
    std::string fallback;
    for (const Interface& i : Interfaces()) {
        uint32_t host = 0;
        if (!Parse(i.address, host) || !Private(host)) continue;
        if (!Virtual(i.name)) return i.address;
        // Remembers the first private address on a virtual interface, used only if no other
        // interface has one. With docker0 listed before wlan0, wlan0 still wins.
        if (fallback.empty()) fallback = i.address;
    }
    return fallback;
}

bool AllowedBindAddress(const std::string& address, const std::vector<std::string>& interfaces, std::string& error) {
    uint32_t host = 0;
    if (!Parse(address, host)) {
        error = "'" + address + "' is not an IPv4 address";
        return false;
    }
    // Loopback passes without being looked up in the interface list.
    if (Loopback(host)) return true;
    if (host == 0) {
        error = "listening on every interface is not allowed; name one local network address";
        return false;
    }
    if (!Private(host)) {
        error = address + " is not a private network address";
        return false;
    }
    // Compared as text, so the list should hold plain dotted addresses as InterfaceAddresses
    // returns them.
    if (std::find(interfaces.begin(), interfaces.end(), address) == interfaces.end()) {
        error = address + " is not an address of this machine";
        return false;
    }
    return true;
}

}  // namespace org::quorvel::framework::phones

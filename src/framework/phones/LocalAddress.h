#pragma once
// Where the phone server may listen: only addresses of this machine's own network interfaces
// that the local network reaches (private ranges) or loopback, never every interface at once and
// never a public address.
#include <string>
#include <vector>

namespace org::quorvel::framework::phones {

// The IPv4 addresses of the interfaces that are up, loopback included.
std::vector<std::string> InterfaceAddresses();
// The first private (10/8, 172.16/12, 192.168/16) IPv4 address of an interface that is up, or "".
std::string DefaultPhoneAddress();
// True for a dotted IPv4 address that is loopback, or private and on one of the given interfaces.
bool AllowedBindAddress(const std::string& address, const std::vector<std::string>& interfaces, std::string& error);

}  // namespace org::quorvel::framework::phones

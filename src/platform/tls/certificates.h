// A small certificate authority of one's own for a TLS server: a fresh authority signs one
// certificate for the names and addresses the clients reach the server by, and its private
// key is never kept, so that nothing else can ever chain to it. The clients trust that
// authority alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx0z {

struct ServerCertificates {
    std::string authority;    // the authority's certificate, PEM: the clients' one trusted certificate
    std::string certificate;  // the server's, PEM
    std::string key;          // the server's private key, PEM, unencrypted: the server reads it at start
};

// An IPv4 or IPv6 address in its usual text form.
bool isIpAddress(std::string_view text);
// A DNS name: labels of letters, digits and inner hyphens, joined by points.
bool isHostName(std::string_view text);

// Certificates valid for `days` from a day before now (a laptop's clock may lag), the
// server's for every name of `names`, each a host name or an IP address. Nothing when a
// name is neither, or libcrypto fails.
std::optional<ServerCertificates> issueServerCertificates(const std::vector<std::string>& names, int days);

}  // namespace qx0z

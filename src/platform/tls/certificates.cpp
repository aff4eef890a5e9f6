// The authority and the server's certificate, made with libcrypto: P-256 keys and SHA-256
// signatures, which every TLS library of the clients and the server takes.
#include "platform/tls/certificates.h"

#include <arpa/inet.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cctype>
#include <memory>

#include "platform/tls/libcrypto.h"

namespace qx0z {

namespace {

constexpr long secondsPerDay = 24L * 3600;
constexpr int serialBits = 127;  // positive, and beyond guessing
constexpr std::string_view authorityName = "qx0z club authority";

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

Key newKey() {
    startLibcrypto();
    return Key(EVP_EC_gen("P-256"));
}

bool addExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (extension == nullptr) return false;
    bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

// A certificate for `subject`'s key, its name `commonName`, before its extensions.
Certificate newCertificate(EVP_PKEY* subject, std::string_view commonName, X509* issuer, int days) {
    Certificate certificate(X509_new());
    std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>> serial(BN_new());
    if (!certificate || !serial || X509_set_version(certificate.get(), 2) != 1 ||
        BN_rand(serial.get(), serialBits, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) != 1 ||
        BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate.get())) == nullptr ||
        X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -secondsPerDay) == nullptr ||
        X509_gmtime_adj(X509_getm_notAfter(certificate.get()), days * secondsPerDay) == nullptr ||
        X509_set_pubkey(certificate.get(), subject) != 1)
        return nullptr;
    X509_NAME* name = X509_get_subject_name(certificate.get());
    if (X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.data()),
                                   static_cast<int>(commonName.size()), -1, 0) != 1 ||
        X509_set_issuer_name(certificate.get(), issuer ? X509_get_subject_name(issuer) : name) != 1)
        return nullptr;
    return certificate;
}

std::optional<std::string> pem(int (*write)(BIO*, void*), void* what) {
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || write(bio.get(), what) != 1) return std::nullopt;
    char* data = nullptr;
    long length = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(length));
}

std::optional<std::string> certificatePem(X509* certificate) {
    return pem([](BIO* bio, void* x) { return PEM_write_bio_X509(bio, static_cast<X509*>(x)); }, certificate);
}

std::optional<std::string> keyPem(EVP_PKEY* key) {
    return pem(
        [](BIO* bio, void* k) {
            return PEM_write_bio_PrivateKey(bio, static_cast<EVP_PKEY*>(k), nullptr, nullptr, 0, nullptr, nullptr);
        },
        key);
}

}  // namespace

bool isIpAddress(std::string_view text) {
    std::string address(text);
    unsigned char buffer[16];
    return inet_pton(AF_INET, address.c_str(), buffer) == 1 || inet_pton(AF_INET6, address.c_str(), buffer) == 1;
}

bool isHostName(std::string_view text) {
    if (text.empty() || text.size() > 253) return false;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('.', start);
        std::string_view label = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

std::optional<ServerCertificates> issueServerCertificates(const std::vector<std::string>& names, int days) {
    std::string alternativeNames;
    for (const std::string& name : names) {
        // Checked here too: the names join a text that libcrypto parses.
        if (!isIpAddress(name) && !isHostName(name)) return std::nullopt;
        if (!alternativeNames.empty()) alternativeNames += ',';
        alternativeNames += (isIpAddress(name) ? "IP:" : "DNS:") + name;
    }
    if (names.empty()) return std::nullopt;

    Key authorityKey = newKey(), serverKey = newKey();
    if (!authorityKey || !serverKey) return std::nullopt;
    Certificate authority = newCertificate(authorityKey.get(), authorityName, nullptr, days);
    if (!authority ||
        !addExtension(authority.get(), authority.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0") ||
        !addExtension(authority.get(), authority.get(), NID_key_usage, "critical,keyCertSign,cRLSign") ||
        !addExtension(authority.get(), authority.get(), NID_subject_key_identifier, "hash") ||
        X509_sign(authority.get(), authorityKey.get(), EVP_sha256()) == 0)
        return std::nullopt;

    Certificate server = newCertificate(serverKey.get(), names.front(), authority.get(), days);
    if (!server || !addExtension(server.get(), authority.get(), NID_basic_constraints, "critical,CA:FALSE") ||
        !addExtension(server.get(), authority.get(), NID_key_usage, "critical,digitalSignature") ||
        !addExtension(server.get(), authority.get(), NID_ext_key_usage, "serverAuth") ||
        !addExtension(server.get(), authority.get(), NID_subject_key_identifier, "hash") ||
        !addExtension(server.get(), authority.get(), NID_authority_key_identifier, "keyid:always") ||
        !addExtension(server.get(), authority.get(), NID_subject_alt_name, alternativeNames) ||
        X509_sign(server.get(), authorityKey.get(), EVP_sha256()) == 0)
        return std::nullopt;

    auto authorityText = certificatePem(authority.get());
    auto serverText = certificatePem(server.get());
    auto keyText = keyPem(serverKey.get());
    if (!authorityText || !serverText || !keyText) return std::nullopt;
    return ServerCertificates{*authorityText, *serverText, *keyText};
}

}  // namespace qx0z

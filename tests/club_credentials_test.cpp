// The club's credentials: NKeys as the NATS client library reads them, the credentials
// file's text, and the certificates of the club's own authority.
#include "app/club_credentials.h"

#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <memory>

#include "platform/nats/nkeys.h"
#include "platform/tls/certificates.h"

namespace qx0z::test {
namespace {

// The key bytes 0, 1, ..., 31 as the NATS project's JavaScript NKeys library writes them
// and signs with them.
TEST(NKeys, WrittenAndSignedAsNatsDoes) {
    nkeys::Seed seed;
    for (std::size_t i = 0; i < seed.size(); ++i) seed[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(nkeys::encodeUserSeed(seed), "SUAAAAICAMCAKBQHBAEQUCYMBUHA6EARCIJRIFIWC4MBSGQ3DQOR4H776Y");
    EXPECT_EQ(nkeys::userPublicKey(seed), "UAB2CB576PHBBPQ5ODORRZ2LYCMWPZGWGCN2KDK7DXOIMZASKUY3RLKK");
    EXPECT_EQ(nkeys::decodeUserSeed("SUAAAAICAMCAKBQHBAEQUCYMBUHA6EARCIJRIFIWC4MBSGQ3DQOR4H776Y"), seed);
    std::optional<std::string> signature = nkeys::sign(seed, "qx0z nonce");
    ASSERT_TRUE(signature.has_value());
    std::string hex;
    for (unsigned char c : *signature) hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 15];
    EXPECT_EQ(hex,
              "982951b8fcdc197a0b32b50f071aec155a6f70579cc56f693e4b630d4f6089fb"
              "717d1adb03df8d36a5b38ae8b210cc53f3a37541bec867d5e81a5a86bb827e01");

    std::optional<nkeys::UserKey> key = nkeys::generateUser();
    ASSERT_TRUE(key.has_value());
    std::optional<nkeys::Seed> generated = nkeys::decodeUserSeed(key->seed);
    ASSERT_TRUE(generated.has_value());
    EXPECT_EQ(nkeys::userPublicKey(*generated), key->publicKey);
    EXPECT_NE(nkeys::generateUser()->seed, key->seed);
}

TEST(NKeys, RefusesWhatIsNoUserSeed) {
    std::string seed = nkeys::generateUser()->seed;
    std::string flipped = seed;
    flipped[20] = flipped[20] == 'A' ? 'B' : 'A';
    std::string lower = seed;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& text : {std::string(), nkeys::generateUser()->publicKey, flipped, seed.substr(0, 57),
                                    seed + "A", lower, "SU" + std::string(56, '1')}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(nkeys::decodeUserSeed(text).has_value());
    }
}

ClubCredentials someCredentials(const std::string& user, const std::string& authorities = {}) {
    nkeys::UserKey key = *nkeys::generateUser();
    return {user, key.publicKey, key.seed, authorities};
}

TEST(ClubCredentials, ReadBackAsWritten) {
    const std::string authority = "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";
    for (const ClubCredentials& c : {someCredentials("CW1"), someCredentials(std::string(organiserUser), authority)}) {
        SCOPED_TRACE(c.user);
        std::string text = credentialsText(c);
        EXPECT_EQ(parseCredentials(text).credentials, c);
        // A copy that went through another system's line ends.
        std::string crlf;
        for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        EXPECT_EQ(parseCredentials(crlf).credentials, c);
    }
    EXPECT_TRUE(someCredentials(std::string(organiserUser)).isOrganiser());
    EXPECT_FALSE(someCredentials("ORG").isOrganiser());
}

TEST(ClubCredentials, RefusalsSayWhyWithoutTheSeed) {
    ClubCredentials c = someCredentials("A");
    std::string good = credentialsText(c);
    auto without = [&](const std::string& prefix) {
        std::string text = good;
        std::size_t at = text.find(prefix);
        return text.erase(at, text.find('\n', at) + 1 - at);
    };
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {without("seed "), "no seed line"},
        {without("nkey "), "no nkey line"},
        {good + "seed " + c.seed + "\n", "gives seed again"},
        {good + "password x\n", "is not one of user, nkey, seed"},
        {good + "seed\n", "is not one of user, nkey, seed"},
        {without("nkey ") + "nkey " + nkeys::generateUser()->publicKey + "\n", "the seed does not belong to the nkey"},
        {without("seed ") + "seed " + c.seed.substr(1) + "\n", "is not a user's NKey seed"},
        {without("user ") + "user A-1\n", "neither a station's name nor the organiser"},
        {good + "-----BEGIN CERTIFICATE-----\nMIIB\n", "a certificate has no end"},
        {"", "no user line"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.error);
        ParsedCredentials parsed = parseCredentials(test.text);
        EXPECT_FALSE(parsed.credentials.has_value());
        EXPECT_NE(parsed.error.find(test.error), std::string::npos) << parsed.error;
        EXPECT_EQ(parsed.error.find(c.seed.substr(2, 20)), std::string::npos) << parsed.error;
    }
}

using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

Certificate certificateOf(const std::string& pem) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    return Certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), X509_free);
}

bool chains(const std::string& certificate, const std::string& authority) {
    Certificate server = certificateOf(certificate), root = certificateOf(authority);
    std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), X509_STORE_free);
    std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> context(X509_STORE_CTX_new(), X509_STORE_CTX_free);
    X509_STORE_add_cert(store.get(), root.get());
    X509_STORE_CTX_init(context.get(), store.get(), server.get(), nullptr);
    X509_STORE_CTX_set_purpose(context.get(), X509_PURPOSE_SSL_SERVER);
    return X509_verify_cert(context.get()) == 1;
}

TEST(ServerCertificates, ChainToTheirAuthorityAloneAndNameTheServer) {
    auto ours = issueServerCertificates({"fieldday.lan", "10.0.0.1", "fe80::1"}, 30);
    auto theirs = issueServerCertificates({"fieldday.lan"}, 30);
    ASSERT_TRUE(ours.has_value());
    ASSERT_TRUE(theirs.has_value());
    EXPECT_TRUE(chains(ours->certificate, ours->authority));
    EXPECT_FALSE(chains(ours->certificate, theirs->authority));
    // The authority signs servers only: its own certificate is no server's.
    EXPECT_FALSE(chains(ours->authority, ours->authority));

    Certificate server = certificateOf(ours->certificate);
    EXPECT_EQ(X509_check_host(server.get(), "fieldday.lan", 0, 0, nullptr), 1);
    EXPECT_EQ(X509_check_ip_asc(server.get(), "10.0.0.1", 0), 1);
    EXPECT_EQ(X509_check_ip_asc(server.get(), "fe80::1", 0), 1);
    EXPECT_NE(X509_check_host(server.get(), "other.lan", 0, 0, nullptr), 1);
    EXPECT_NE(X509_check_ip_asc(server.get(), "10.0.0.2", 0), 1);
    EXPECT_NE(ours->key.find("-----BEGIN PRIVATE KEY-----"), std::string::npos);

    for (const std::vector<std::string>& names :
         std::vector<std::vector<std::string>>{{}, {"bad_name"}, {"a.lan,DNS:evil.lan"}, {"fieldday.lan", ""}}) {
        SCOPED_TRACE(names.empty() ? "no name" : names.back());
        EXPECT_FALSE(issueServerCertificates(names, 30).has_value());
    }
}

}  // namespace
}  // namespace qx0z::test

// The connection's options and the stream's configuration.
#include "platform/nats/nats_settings.h"

#include <nats/nats.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace qx0z {

namespace {

constexpr const char* systemTrustedCertificates = "/etc/ssl/certs/ca-certificates.crt";
// A server that will not take the update answers at once; one that is not allowed to
// is never heard from, and the program does not wait long for it.
constexpr std::int64_t updateWaitMs = 1000;

bool wantsTls(const NatsStreamSettings& settings) {
    if (!settings.credentials.authorities.empty()) return true;
    for (const std::string& url : settings.urls)
        if (url.rfind("tls://", 0) == 0) return true;
    return false;
}

// The host of "scheme://[secret@]host[:port]".
std::string hostOf(const std::string& url) {
    std::string rest = url.substr(url.find("://") + 3);
    if (std::size_t at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
    if (!rest.empty() && rest[0] == '[') return rest.substr(1, rest.find(']') - 1);
    return rest.substr(0, rest.find(':'));
}

// An address rather than a name: a certificate's names never match it.
bool isAddress(const std::string& host) {
    return host.find_first_not_of("0123456789.") == std::string::npos || host.find(':') != std::string::npos;
}

// TLS checks the server's certificate against the authorities given, or else the machine's
// trusted ones, and its name against the host of the URL when every URL names the same
// host by name (the library checks one name for all servers, and names only).
StreamProblem secure(natsOptions* options, const NatsStreamSettings& settings) {
    natsOptions_SetSecure(options, true);
    const std::string& authorities = settings.credentials.authorities;
    if (!authorities.empty()) {
        if (natsOptions_SetCATrustedCertificates(options, authorities.c_str()) != NATS_OK)
            return StreamProblem::tlsFailed;
    } else {
        natsOptions_LoadCATrustedCertificates(options, systemTrustedCertificates);
    }
    std::string host = hostOf(settings.urls.front());
    for (const std::string& url : settings.urls)
        if (hostOf(url) != host) return StreamProblem::none;
    if (!isAddress(host)) natsOptions_SetExpectedHostname(options, host.c_str());
    return StreamProblem::none;
}

// The server's nonce signed with the user's seed; the library frees the signature.
natsStatus signNonce(char**, unsigned char** signature, int* length, const char* nonce, void* closure) {
    const auto* credentials = static_cast<const NatsCredentials*>(closure);
    std::optional<std::string> signed_ = nkeys::sign(credentials->seed, nonce);
    if (!signed_) return NATS_ERR;
    *signature = static_cast<unsigned char*>(std::malloc(signed_->size()));
    if (*signature == nullptr) return NATS_NO_MEMORY;
    std::memcpy(*signature, signed_->data(), signed_->size());
    *length = static_cast<int>(signed_->size());
    return NATS_OK;
}

}  // namespace

bool withoutCredentials(const NatsStreamSettings& settings) {
    if (!settings.credentials.publicKey.empty()) return false;
    for (const std::string& url : settings.urls) {
        std::size_t scheme = url.find("://");
        std::string_view rest = std::string_view(url).substr(scheme == std::string::npos ? 0 : scheme + 3);
        if (rest.substr(0, rest.find('/')).find('@') != std::string_view::npos) return false;
    }
    return true;
}

StreamProblem setConnectionOptions(natsOptions* options, const NatsStreamSettings& settings) {
    std::vector<const char*> urls;
    for (const std::string& url : settings.urls) urls.push_back(url.c_str());
    natsOptions_SetServers(options, urls.data(), static_cast<int>(urls.size()));
    natsOptions_SetName(options, settings.clientName.c_str());
    const NatsCredentials& credentials = settings.credentials;
    if (!credentials.publicKey.empty())
        natsOptions_SetNKey(options, credentials.publicKey.c_str(), signNonce,
                            const_cast<NatsCredentials*>(&credentials));
    if (!credentials.inboxPrefix.empty()) natsOptions_SetCustomInboxPrefix(options, credentials.inboxPrefix.c_str());
    return wantsTls(settings) ? secure(options, settings) : StreamProblem::none;
}

void clubStreamConfig(jsStreamConfig& config, const NatsStreamSettings& settings, const char*& subject, int replicas) {
    jsStreamConfig_Init(&config);
    subject = settings.subjects.c_str();
    config.Name = settings.streamName.c_str();
    config.Subjects = &subject;
    config.SubjectsLen = 1;
    config.Storage = js_FileStorage;
    config.Replicas = replicas;
    config.Duplicates = duplicateWindowNs;
    config.DenyDelete = true;
    config.DenyPurge = true;
}

void tightenStream(jsCtx* jetStream, const jsStreamInfo& info) {
    if (info.Config == nullptr) return;
    const jsStreamConfig& old = *info.Config;
    if (old.DenyDelete && old.DenyPurge && old.Duplicates > 0 && old.Duplicates <= duplicateWindowNs) return;
    jsStreamConfig config = old;
    config.DenyDelete = true;
    config.DenyPurge = true;
    if (old.Duplicates <= 0 || old.Duplicates > duplicateWindowNs) config.Duplicates = duplicateWindowNs;
    jsOptions options;
    jsOptions_Init(&options);
    options.Wait = updateWaitMs;
    jsStreamInfo* updated = nullptr;
    if (js_UpdateStream(&updated, jetStream, &config, &options, nullptr) == NATS_OK) jsStreamInfo_Destroy(updated);
}

}  // namespace qx0z

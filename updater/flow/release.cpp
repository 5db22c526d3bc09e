#include "updater/flow/release.h"

#include <openssl/evp.h>

#include "common/release_client.h"
#include "common/version_strings.h"
#include "platform/os/ini_file.h"

namespace updater {
namespace {

constexpr int keySize = 32;

const unsigned char* bytes(const char* data) { return reinterpret_cast<const unsigned char*>(data); }

bool isSigned(const std::string& content, const QByteArray& signature, const QByteArray& key) {
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> publicKey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes(key.data()), size_t(key.size())), EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    return publicKey && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, publicKey.get()) == 1 &&
           EVP_DigestVerify(context.get(), bytes(signature.data()), size_t(signature.size()), bytes(content.data()),
                            content.size()) == 1;
}

}  // namespace

ProgramInfo programInfo(const os::Path& program) {
    const auto cleaned = [&](common::VersionKey key) -> QString {
        return common::GetFileVersionString(program, key).replace("http:", "https:");
    };
    return {cleaned(common::VersionKey::InternalName), cleaned(common::VersionKey::FileDescription)};
}

std::optional<net::Response> findRelease(const QUrl& address) try {
    net::Response answer = common::releaseClient().head(address);
    return answer.ok() ? std::optional(answer) : std::nullopt;
} catch (const net::TransportError&) {
    return std::nullopt;
}

void downloadRelease(const QUrl& address, const os::Path& file, const net::HttpClient::Progress& progress) {
    os::File AStream = os::File::createNew(file);
    os::FileWriter writer(AStream);
    const net::Response answer = common::releaseClient().get(
        address,
        [&](const QByteArray& piece) {
            writer.write({piece.data(), size_t(piece.size())});
        },
        progress);
    if (!answer.ok()) throw std::runtime_error("The download failed: HTTP " + std::to_string(answer.status) + ".");
    writer.flush();
}

QByteArray publisherKey(const os::Path& folder) {
    const QByteArray key = QByteArray::fromBase64(
        QByteArray::fromStdString(os::IniFile::load(folder / "deployment.ini").get("Update", "PublicKey")));
    if (key.size() != keySize)
        throw std::runtime_error(
            "A release can't be checked, since deployment.ini holds no valid PublicKey. Nothing was installed.");
    return key;
}

void verifyRelease(const QUrl& address, const os::Path& archive, const QByteArray& key) {
    QUrl signatureAddress = address;
    signatureAddress.setPath(address.path() + ".sig");
    const net::Response signature = common::releaseClient().get(signatureAddress);
    if (!signature.ok()) throw std::runtime_error("The release has no signature. Nothing was installed.");
    if (!isSigned(os::readFile(archive), signature.body, key))
        throw std::runtime_error("The release does not match its signature. Nothing was installed.");
}

}  // namespace updater

#include "platform/secrets/protected_value.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <qt6keychain/keychain.h>

#include <QEventLoop>

#include "platform/os/replace.h"

namespace secrets {
namespace {

const QString prefix = "protected:";
constexpr int keySize = 32, nonceSize = 12, tagSize = 16;

using Key = std::optional<QByteArray>;

unsigned char* bytes(QByteArray& array) { return reinterpret_cast<unsigned char*>(array.data()); }

QByteArray randomBytes(int count) {
    QByteArray random(count, 0);
    if (RAND_bytes(bytes(random), count) != 1) throw std::runtime_error("The system gives no random numbers.");
    return random;
}

Key validKey(const QByteArray& key) { return key.size() == keySize ? Key(key) : std::nullopt; }

QKeychain::Error runJob(QKeychain::Job& job) {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return QKeychain::NoBackendAvailable;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.setAutoDelete(false);
    job.setKey("protected-values");
    job.start();
    return loop.exec(QEventLoop::ExcludeUserInputEvents) == 0 ? job.error() : QKeychain::OtherError;
}

/// Makes a key only when the keyring says for certain that it has none: a locked keyring's key is not overwritten.
Key keyringKey(bool create) {
    static Key known;
    if (known) return known;
    QKeychain::ReadPasswordJob read("QRNGIS");
    const QKeychain::Error error = runJob(read);
    if (error == QKeychain::NoError) return known = validKey(QByteArray::fromHex(read.textData().toLatin1()));
    if (error != QKeychain::EntryNotFound || !create) return std::nullopt;

    const QByteArray key = randomBytes(keySize);
    QKeychain::WritePasswordJob write("QRNGIS");
    write.setTextData(key.toHex());
    return known = runJob(write) == QKeychain::NoError ? Key(key) : std::nullopt;
}

os::Path keyFile() { return os::configFolder() / "qrngis" / "protection.key"; }

Key fileKey() {
    return os::findFile(keyFile()) ? validKey(QByteArray::fromStdString(os::readFile(keyFile()))) : std::nullopt;
}

QByteArray currentKey() {
    if (const Key key = fileKey()) return *key;
    if (const Key key = keyringKey(true)) return *key;
    const QByteArray key = randomBytes(keySize);
    os::createFolders(keyFile().parent_path());
    os::replaceFile(keyFile(), key.toStdString(), os::Readers::OwnerOnly);
    return key;
}

enum Direction { Decrypt, Encrypt };

/// Converts `data` in place. Encrypting fills `tag`, decrypting checks it.
bool crypt(Direction direction, QByteArray key, QByteArray nonce, QByteArray& data, QByteArray& tag) {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> owner(EVP_CIPHER_CTX_new(),
                                                                                EVP_CIPHER_CTX_free);
    EVP_CIPHER_CTX* context = owner.get();
    int length = 0;
    return EVP_CipherInit_ex(context, EVP_aes_256_gcm(), nullptr, bytes(key), bytes(nonce), direction) &&
           EVP_CipherUpdate(context, bytes(data), &length, bytes(data), int(data.size())) &&
           (direction == Encrypt || EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, tagSize, bytes(tag))) &&
           EVP_CipherFinal_ex(context, bytes(data) + length, &length) &&
           (direction == Decrypt || EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, tagSize, bytes(tag)));
}

std::optional<QString> decrypted(const QByteArray& sealed, const Key& key) {
    QByteArray tag = sealed.mid(nonceSize, tagSize), data = sealed.mid(nonceSize + tagSize);
    if (!key || data.isEmpty() || !crypt(Decrypt, *key, sealed.left(nonceSize), data, tag)) return std::nullopt;
    return QString::fromUtf8(data);
}

}  // namespace

QString protect(const QString& secret) {
    if (secret.isEmpty()) return {};
    QByteArray nonce = randomBytes(nonceSize), tag(tagSize, 0), data = secret.toUtf8();
    if (!crypt(Encrypt, currentKey(), nonce, data, tag)) throw std::runtime_error("The value could not be protected.");
    return prefix + (nonce + tag + data).toBase64();
}

bool isProtected(const QString& stored) { return stored.startsWith(prefix); }

std::optional<QString> reveal(const QString& stored) {
    if (!isProtected(stored)) return stored;
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(prefix.size()).toLatin1());
    if (auto secret = decrypted(sealed, fileKey())) return secret;
    return decrypted(sealed, keyringKey(false));
}

}  // namespace secrets

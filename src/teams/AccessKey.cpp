/*
 * Turns an access key into a salted PBKDF2 text and checks typed entries against it.
 * MakeAccessKeyVerifier draws a salt, derives a hash and joins both with the round count;
 * AccessKeyMatches has SplitVerifier take that text apart and repeats the derivation with the same
 * salt and count. The prefix alone decides whether a stored value is handled as a verifier or as a
 * key in clear. Nothing is kept between calls.
 */
#include "teams/AccessKey.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <optional>
#include <stdexcept>

namespace {
constexpr QStringView kPrefix = u"$pbkdf2-sha256$";
// Sign-in and season creation derive once; about a tenth of a second here
// keeps a guessing attack on a copied file slow without making the user wait.
constexpr int kIterations = 200000;
// A file may carry any count; beyond this one it is taken as damaged rather
// than letting a crafted file hold the program for minutes.
constexpr int kMaxIterations = 5000000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

// Throws when OpenSSL does not report success (1), so the zero-filled buffer is never handed back
// as a hash.
QByteArray Derive(const QString &key, const QByteArray &salt, int iterations)
{
    const QByteArray password = key.toUtf8();
    QByteArray out(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), int(out.size()),
                          reinterpret_cast<unsigned char *>(out.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

// The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both; its
// running time does not tell where they differ.
bool SameBytes(const QByteArray &a, const QByteArray &b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}
} // namespace

QString MakeAccessKeyVerifier(const QString &key)
{
    if (key.isEmpty())
        return QString();
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), int(salt.size())) != 1)
        throw std::runtime_error("no random salt available");
    // The count used here is also written into the text, so verifiers made with another
    // kIterations still check, up to kMaxIterations.
    const QByteArray hash = Derive(key, salt, kIterations);
    return kPrefix.toString() + QString::number(kIterations) + u'$'
        + QString::fromLatin1(salt.toBase64()) + u'$' + QString::fromLatin1(hash.toBase64());
}

bool IsAccessKeyVerifier(const QString &stored)
{
    return stored.startsWith(kPrefix);
}

namespace {
struct VerifierParts {
    int iterations = 0;
    QByteArray salt, hash;
};

std::optional<VerifierParts> SplitVerifier(const QString &stored)
{
    // The prefix ends in "$" and Base64 has none, so "200000$salt$hash" remains and gives exactly
    // three parts.
    const QStringList parts = stored.mid(kPrefix.size()).split(u'$');
    if (parts.size() != 3)
        return std::nullopt;
    bool ok = false;
    const int iterations = parts[0].toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return std::nullopt;
    // Strict decoding: by default Qt skips characters that are not Base64, and a damaged field
    // would pass as other bytes.
    const auto salt = QByteArray::fromBase64Encoding(parts[1].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != kHashBytes)
        return std::nullopt;
    return VerifierParts{iterations, salt.decoded, hash.decoded};
}
} // namespace

bool IsStoredAccessKey(const QString &stored)
{
    return !IsAccessKeyVerifier(stored) || SplitVerifier(stored).has_value();
}

bool AccessKeyMatches(const QString &stored, const QString &typed)
{
    if (stored.isEmpty())
        return true;
    if (!IsAccessKeyVerifier(stored))
        return SameBytes(stored.toUtf8(), typed.toUtf8());
    const std::optional<VerifierParts> parts = SplitVerifier(stored);
    if (!parts)
        return false;
    return SameBytes(Derive(typed, parts->salt, parts->iterations), parts->hash);
}

QString UpgradedAccessKey(const QString &stored)
{
    // A verifier must not go through MakeAccessKeyVerifier again: its own text would then become
    // the key.
    return stored.isEmpty() || IsAccessKeyVerifier(stored) ? stored : MakeAccessKeyVerifier(stored);
}

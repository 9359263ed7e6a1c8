#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>

// The data-file cipher. An enciphered text is, before Base64:
//   4 bytes  the plain text's length L in bytes (signed, little-endian)
//   then     the plain text's CP1252 bytes, zero-padded to 16-byte blocks,
//            each block enciphered by itself with AES-256 (ECB)
// written as Base64 in lines of 64 characters, every line (the last one too)
// ended by CR LF. The key is the password's CP1252 bytes zero-padded (or cut)
// to 32 bytes; the key expansion reads that buffer as eight little-endian
// words, so a standard AES-256 reads these files when given the buffer with
// every 4-byte group reversed.

// A damaged enciphered text: not Base64, too short, a length that does not
// fit the data, or a partial block. what() says which, for the log.
class CipherError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What is wrong with a damaged enciphered text, for the user's message
// (the windows word each one from the language tables).
enum class CipherFault { None, NotBase64, TooShort, NegativeLength, PartialBlock, LengthBeyondData };

// Plain text -> enciphered Base64 text.
QString EncryptString(const QString &plain, const QString &password);
// Enciphered Base64 text -> plain text; throws CipherError for damaged input.
// A wrong password cannot be told from the right one: the result is then
// meaningless text of the stored length, and callers check their own tags.
QString DecryptString(const QString &encrypted, const QString &password);
// The same without exceptions: no value, and the reason in *error (for the
// log) and *fault, when the input is damaged.
std::optional<QString> TryDecryptString(const QString &encrypted, const QString &password,
                                        QString *error = nullptr, CipherFault *fault = nullptr);

// Byte-level forms (the plain side is already CP1252 bytes; the enciphered side
// is the Base64 text as ASCII bytes), for files read and written whole.
QByteArray EncryptBytes(QByteArrayView plain, const QString &password);
std::optional<QByteArray> DecryptBytes(QByteArrayView base64, const QString &password,
                                       QString *error = nullptr, CipherFault *fault = nullptr);

// Base64 as the files hold it: 64-character lines, each ended by CR LF.
QByteArray ToBase64Lines(QByteArrayView data);
// Accepts the line breaks (and blanks or tabs) anywhere and a missing final
// break; no value for anything else that is not Base64.
std::optional<QByteArray> FromBase64Lines(QByteArrayView text);

using AesKeyBuffer = std::array<std::uint8_t, 32>;
// The password's CP1252 bytes, at most 32, followed by zeros.
AesKeyBuffer KeyBufferFromPassword(const QString &password);

// AES-256 on 16-byte blocks, table-driven; uses the processor's AES
// instructions when it has them (same results, faster).
class Aes256
{
public:
    // The program's key buffer: each 4-byte group is read as a little-endian word.
    static Aes256 FromKeyBuffer(const AesKeyBuffer &buffer);
    // A key in standard (FIPS-197) byte order.
    static Aes256 FromStandardKey(const std::uint8_t key[32]);

    void EncryptBlocks(std::uint8_t *data, std::size_t blockCount) const;
    void DecryptBlocks(std::uint8_t *data, std::size_t blockCount) const;
    void EncryptBlock(std::uint8_t block[16]) const { EncryptBlocks(block, 1); }
    void DecryptBlock(std::uint8_t block[16]) const { DecryptBlocks(block, 1); }

    static bool HardwareAvailable();
    // Off forces the portable tables (tests check both give the same blocks).
    void SetUseHardware(bool on) { m_hardware = on && HardwareAvailable(); }
    bool UsesHardware() const { return m_hardware; }

private:
    explicit Aes256(const std::uint32_t words[8]);

    std::uint32_t m_enc[60];   // expanded key, 15 round keys of 4 words
    std::uint32_t m_dec[60];   // round keys of the equivalent inverse cipher
    bool m_hardware = false;
};

// cipher_bench [TEXTFILE] [--write OUT] [--read IN]
//   no option: times EncryptString + DecryptString of the text (TEXTFILE read
//              as CP1252, else 1 MiB of generated Spanish text) next to
//              libcrypto's AES-256-ECB on the same bytes, and prints the ratio.
//   --write OUT: writes EncryptString of TEXTFILE's text to OUT.
//   --read IN:   prints DecryptString of IN (as CP1252 bytes) to stdout.
#include "BenchShort.h"

#include "platform/Cp1252.h"
#include "formats/AES.h"
#include "formats/DataFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Makes `size` bytes of text that is the same on every run, since the seed is fixed. The loop
// overshoots by up to a word and its separator, and the cut at the end may split a word. CP1252
// gives each of these characters one byte, so cutting by characters gives the exact byte count.
QByteArray GeneratedText(qsizetype size)
{
    static const char *const kWords[] = {
        "partido", "balón", "córner", "falta", "jugada", "presión", "transición", "defensa",
        "ataque", "portería", "línea", "árbitro", "saque", "señal", "posesión", "España"};
    QString text;
    quint32 seed = 12345;
    int column = 0;
    while (text.size() < size) {
        // Unsigned arithmetic wraps modulo 2^32. The index below comes from the upper half because
        // the low bits of such a generator repeat after a few steps; its modulus must match the 16
        // words of the table.
        seed = seed * 1103515245u + 12345u;
        text += QString::fromUtf8(kWords[(seed >> 16) % 16]);
        // Counts a flat 8 per word, whatever its length: the ninth word brings it to 72 and ends
        // the line.
        column += 8;
        if (column > 70) {
            text += QStringLiteral(";\r\n");
            column = 0;
        } else {
            text += u' ';
        }
    }
    return ToCp1252(text.left(size));
}

// Best of several runs, in seconds.
double BestSeconds(int runs, const std::function<void()> &job)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        job();
        // The minimum is kept, not the mean, as other load on the machine can only lengthen a run.
        best = std::min(best, double(t.nsecsElapsed()) / 1e9);
    }
    return best;
}

// `data` must be whole 16-byte blocks: there is no final call to flush a partial one. The context
// and key schedule are made anew on each call, so their cost is part of the time measured.
QByteArray OpenSslEcb(const QByteArray &key, const QByteArray &data, bool encrypt)
{
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, EVP_aes_256_ecb(), nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                      nullptr, encrypt ? 1 : 0);
    // With padding on, decryption would hold back the last block until a final call.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    QByteArray out(data.size(), Qt::Uninitialized);
    int n = 0;
    EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &n,
                     reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()));
    EVP_CIPHER_CTX_free(ctx);
    return out;
}

// On failure the reason goes to stderr and `bytes` is left as it was.
bool ReadFile(const QString &path, QByteArray *bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(path), qPrintable(f.errorString()));
        return false;
    }
    *bytes = f.readAll();
    return true;
}

int Benchmark(const QByteArray &plainBytes, const QString &password)
{
    const QString plain = FromCp1252(plainBytes);
    // Sizes count the CP1252 bytes, not the UTF-16 string that is enciphered nor the zero padding
    // added below.
    const double mb = double(plainBytes.size()) / 1e6;
    const int runs = BenchRuns(15);

    QString enc, dec;
    const double tEnc = BestSeconds(runs, [&] { enc = EncryptString(plain, password); });
    const double tDec = BestSeconds(runs, [&] { dec = DecryptString(enc, password); });
    if (dec != plain) {
        std::fprintf(stderr, "round trip failed\n");
        return 1;
    }

    // The block cipher alone, on the padded bytes the string functions encipher.
    QByteArray padded = plainBytes;
    // 20 bytes get 12 zeros and become 32; a multiple of 16 gets none, thanks to the outer
    // remainder.
    padded.append((16 - padded.size() % 16) % 16, '\0');
    const std::size_t blocks = std::size_t(padded.size() / 16);
    const AesKeyBuffer buffer = KeyBufferFromPassword(password);
    // Key set-up and the copy stay outside the timed jobs. The passes work in place, each on the
    // output of the one before, which is fine as only the times are used.
    auto blockSeconds = [&](bool hardware) {
        Aes256 aes = Aes256::FromKeyBuffer(buffer);
        aes.SetUseHardware(hardware);
        QByteArray work = padded;
        auto *p = reinterpret_cast<std::uint8_t *>(work.data());
        return BestSeconds(runs, [&] { aes.EncryptBlocks(p, blocks); }) + BestSeconds(runs, [&] { aes.DecryptBlocks(p, blocks); });
    };
    const double tTables = blockSeconds(false);
    // Zero marks that the processor path was not run; the printing below tests for it before
    // dividing.
    const double tHardware = Aes256::HardwareAvailable() ? blockSeconds(true) : 0;

    // The buffer holds each 4-byte word in the reverse of the order libcrypto takes: key bytes 0,
    // 1, 2, 3 come from 3, 2, 1, 0, and byte 5 from 6.
    QByteArray key(32, '\0');
    for (int i = 0; i < 32; ++i)
        key[i] = char(buffer[(i & ~3) + 3 - (i & 3)]);
    QByteArray sslEnc, sslDec;
    const double tSsl = BestSeconds(runs, [&] { sslEnc = OpenSslEcb(key, padded, true); })
                        + BestSeconds(runs, [&] { sslDec = OpenSslEcb(key, sslEnc, false); });
    // The enciphered string is Base64 with four bytes ahead of the cipher blocks; the rest must
    // equal libcrypto's output, or the ratios would compare different work.
    if (sslDec != padded || QByteArray::fromBase64(enc.toLatin1()).mid(4) != sslEnc) {
        std::fprintf(stderr, "libcrypto disagrees with the data-file cipher\n");
        return 1;
    }

    // The text counts once for a whole round trip: 1 MB with 4 ms to encrypt and 6 ms to decrypt
    // gives 100 MB/s. A ratio above 1 means faster than libcrypto.
    const double whole = mb / (tEnc + tDec), ssl = mb / tSsl;
    std::printf("text: %lld bytes (CP1252); MB = 10^6 bytes; encipher + decipher, best of %d\n",
                static_cast<long long>(plainBytes.size()), runs);
    std::printf("EncryptString + DecryptString        %9.1f MB/s  (encrypt %.2f ms, decrypt %.2f ms)\n", whole,
                tEnc * 1e3, tDec * 1e3);
    std::printf("Aes256 blocks, tables               %9.1f MB/s\n", mb / tTables);
    if (tHardware > 0)
        std::printf("Aes256 blocks, AES instructions     %9.1f MB/s\n", mb / tHardware);
    std::printf("OpenSSL AES-256-ECB (EVP)           %9.1f MB/s\n", ssl);
    std::printf("ratio EncryptString+DecryptString / OpenSSL: %.3f\n", whole / ssl);
    std::printf("ratio Aes256 tables / OpenSSL:               %.3f\n", mb / tTables / ssl);
    if (tHardware > 0)
        std::printf("ratio Aes256 AES instructions / OpenSSL:     %.3f\n", mb / tHardware / ssl);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    TakeShortRun(argc, argv);
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString writeTo, readFrom, input;
    for (int i = 0; i < args.size(); ++i) {
        // An option in last place has no value and falls through to the usage message, as does a
        // second text file.
        if (args[i] == "--write" && i + 1 < args.size())
            writeTo = args[++i];
        else if (args[i] == "--read" && i + 1 < args.size())
            readFrom = args[++i];
        else if (!args[i].startsWith("--") && input.isEmpty())
            input = args[i];
        else {
            std::fprintf(stderr, "usage: cipher_bench [TEXTFILE] [--write OUT] [--read IN]\n");
            return 2;
        }
    }
    const QString password = DataFilePassword();

    // Reading comes first: with --read, a TEXTFILE or --write is ignored.
    if (!readFrom.isEmpty()) {
        QByteArray bytes;
        if (!ReadFile(readFrom, &bytes))
            return 1;
        QString error;
        const std::optional<QByteArray> plain = DecryptBytes(bytes, password, &error);
        if (!plain) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(readFrom), qPrintable(error));
            return 1;
        }
        // Written by length, with nothing added, so zero bytes and line ends come out as they
        // were.
        std::fwrite(plain->constData(), 1, size_t(plain->size()), stdout);
        return 0;
    }

    QByteArray plainBytes;
    if (input.isEmpty())
        plainBytes = GeneratedText(1 << 20);
    else if (!ReadFile(input, &plainBytes))
        return 1;

    if (!writeTo.isEmpty()) {
        QFile out(writeTo);
        // Enciphered before OUT is opened and truncated, so OUT may be the same file as TEXTFILE.
        // Without a TEXTFILE the generated text is written.
        const QByteArray enc = EncryptString(FromCp1252(plainBytes), password).toLatin1();
        if (!out.open(QIODevice::WriteOnly) || out.write(enc) != enc.size()) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(writeTo), qPrintable(out.errorString()));
            return 1;
        }
        return 0;
    }
    return Benchmark(plainBytes, password);
}

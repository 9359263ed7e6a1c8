#include "TestSupport.h"
#include "platform/Cp1252.h"
#include "formats/AES.h"
#include "formats/DataFiles.h"
#include "platform/ProgramIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <gtest/gtest.h>
#include <openssl/evp.h>

namespace {

const QString kPassword = QStringLiteral("315068");

QByteArray Hex(const char *hex) { return QByteArray::fromHex(hex); }

// Standard AES-256-ECB from libcrypto over whole blocks.
QByteArray OpenSslEcb(const QByteArray &standardKey, const QByteArray &data, bool encrypt)
{
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, EVP_aes_256_ecb(), nullptr, reinterpret_cast<const unsigned char *>(standardKey.constData()),
                      nullptr, encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    QByteArray out(data.size() + 16, '\0');
    int n = 0, m = 0;
    EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &n,
                     reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()));
    EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data()) + n, &m);
    EVP_CIPHER_CTX_free(ctx);
    out.truncate(n + m);
    return out;
}

// The program's key buffer as a standard library must be given it.
QByteArray ReversedGroups(const AesKeyBuffer &buffer)
{
    QByteArray key(32, '\0');
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            key[4 * i + j] = char(buffer[4 * i + 3 - j]);
    return key;
}

QByteArray Binary(const QString &encrypted)
{
    return QByteArray::fromBase64(encrypted.toLatin1());
}

} // namespace

TEST(Cipher, Fips197KnownAnswerOnBothEngines)
{
    const QByteArray key = Hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    const QByteArray plain = Hex("00112233445566778899aabbccddeeff");
    const QByteArray cipher = Hex("8ea2b7ca516745bfeafc49904b496089");
    for (bool hardware : {false, true}) {
        SCOPED_TRACE(hardware ? "hardware" : "tables");
        Aes256 aes = Aes256::FromStandardKey(reinterpret_cast<const std::uint8_t *>(key.constData()));
        aes.SetUseHardware(hardware);
        // Nine blocks: the hardware path's groups of eight and its single tail.
        QByteArray data = plain.repeated(9);
        aes.EncryptBlocks(reinterpret_cast<std::uint8_t *>(data.data()), 9);
        EXPECT_EQ(data, cipher.repeated(9));
        aes.DecryptBlocks(reinterpret_cast<std::uint8_t *>(data.data()), 9);
        EXPECT_EQ(data, plain.repeated(9));
    }
    // Both engines agree on arbitrary keys and blocks.
    QRandomGenerator rng(97);
    AesKeyBuffer randomKey;
    for (auto &b : randomKey)
        b = std::uint8_t(rng.bounded(256));
    Aes256 tables = Aes256::FromKeyBuffer(randomKey), fast = tables;
    tables.SetUseHardware(false);
    QByteArray a(16 * 67, '\0');
    for (char &c : a)
        c = char(rng.bounded(256));
    QByteArray b = a;
    tables.EncryptBlocks(reinterpret_cast<std::uint8_t *>(a.data()), 67);
    fast.EncryptBlocks(reinterpret_cast<std::uint8_t *>(b.data()), 67);
    EXPECT_EQ(a, b);
    tables.DecryptBlocks(reinterpret_cast<std::uint8_t *>(a.data()), 67);
    fast.DecryptBlocks(reinterpret_cast<std::uint8_t *>(b.data()), 67);
    EXPECT_EQ(a, b);

    // The program's key buffer reads each 4-byte group reversed.
    AesKeyBuffer buffer;
    for (int i = 0; i < 32; ++i)
        buffer[i] = std::uint8_t((i & ~3) + 3 - (i & 3));
    QByteArray block = plain;
    Aes256::FromKeyBuffer(buffer).EncryptBlock(reinterpret_cast<std::uint8_t *>(block.data()));
    EXPECT_EQ(block, cipher);
}

TEST(Cipher, MatchesOpenSslWithReversedKeyGroups)
{
    const QByteArray key = ReversedGroups(KeyBufferFromPassword(kPassword));
    // An independent vector made with the openssl tool.
    EXPECT_EQ(EncryptString("Hola", kPassword), "BAAAACWvhZTEH+mM6md/ip1Bu8U=\r\n");

    QRandomGenerator rng(4711);
    for (int size : {1, 15, 16, 17, 31, 160, 1000, 4099}) {
        SCOPED_TRACE(size);
        QByteArray plain(size, '\0');
        for (char &c : plain)
            c = char(0x20 + rng.bounded(0xE0));   // printable CP1252 range
        const QByteArray bin = Binary(EncryptString(FromCp1252(plain), kPassword));
        const int blocks = (size + 15) / 16;
        ASSERT_EQ(bin.size(), 4 + 16 * blocks);
        EXPECT_EQ(bin.left(4), QByteArray::fromRawData(reinterpret_cast<const char *>(&size), 4));
        QByteArray padded = plain;
        padded.append(16 * blocks - size, '\0');
        EXPECT_EQ(bin.mid(4), OpenSslEcb(key, padded, true));

        // And a text enciphered by the standard library reads back.
        const QByteArray theirs = bin.left(4) + OpenSslEcb(key, padded, true);
        EXPECT_EQ(ToCp1252(DecryptString(QString::fromLatin1(theirs.toBase64()), kPassword)), plain);
    }
}

TEST(Cipher, LayoutOfTheEncipheredText)
{
    // Empty: four zero bytes, one line.
    EXPECT_EQ(EncryptString("", kPassword), "AAAAAA==\r\n");
    EXPECT_EQ(DecryptString("AAAAAA==\r\n", kPassword), "");
    EXPECT_EQ(Binary(EncryptString(QString(16, 'x'), kPassword)).size(), 4 + 16);
    EXPECT_EQ(Binary(EncryptString(QString(17, 'x'), kPassword)).size(), 4 + 32);

    // 4 + 48 bytes = 52 -> 72 Base64 characters: a line of 64 and one of 8.
    const QString text = EncryptString(QString(40, 'y'), kPassword);
    const QStringList parts = text.split("\r\n");
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0].size(), 64);
    EXPECT_EQ(parts[1].size(), 8);
    EXPECT_EQ(parts[2], "");
    EXPECT_FALSE(text.contains(QRegularExpression("[^\r]\n")));

    // Exactly 64 characters: still ended by a line break.
    const QString exact = QString::fromLatin1(ToBase64Lines(QByteArray(48, 'z')));
    EXPECT_EQ(exact.size(), 66);
    EXPECT_TRUE(exact.endsWith("\r\n"));

    // Line breaks are not needed to read it back, nor a final one.
    EXPECT_EQ(DecryptString(QString(text).remove("\r\n"), kPassword), QString(40, 'y'));
    EXPECT_EQ(DecryptString(text.chopped(2), kPassword), QString(40, 'y'));
    EXPECT_EQ(DecryptString(QString(text).replace("\r\n", "\n"), kPassword), QString(40, 'y'));
}

TEST(Cipher, SpanishTextRoundTripsThroughCp1252)
{
    const QString text = QStringLiteral("Cañón español\r\n¿Qué tal? «Ñandú» – 10 €\r\núltima línea sin salto");
    const QString enc = EncryptString(text, kPassword);
    EXPECT_EQ(DecryptString(enc, kPassword), text);
    // The length counts CP1252 bytes: one per character here.
    const QByteArray bin = Binary(enc);
    const auto length = quint32(quint8(bin[0])) | (quint32(quint8(bin[1])) << 8);
    EXPECT_EQ(length, quint32(text.size()));
    // A longer password is cut to 32 bytes.
    const QString longPw = QString(32, 'k');
    EXPECT_EQ(EncryptString(text, longPw + "extra"), EncryptString(text, longPw));
    EXPECT_NE(EncryptString(text, "315069"), enc);
}

TEST(Cipher, DamagedInputFailsClearly)
{
    auto base64 = [](const QByteArray &bin) { return QString::fromLatin1(ToBase64Lines(bin)); };
    const QByteArray good = Binary(EncryptString("Texto de prueba con 24 b", kPassword));   // 4 + 32
    QByteArray negative = good;
    negative[3] = char(0x80);
    QByteArray tooLong = good;
    tooLong[0] = char(33);
    struct Case
    {
        const char *name;
        QString input;
        const char *reason;
        CipherFault fault; // what the user's message is worded from
    };
    const Case cases[] = {
        {"empty", "", "too short", CipherFault::TooShort},
        {"not base64", "esto no es base64!", "not valid Base64", CipherFault::NotBase64},
        {"stray character", base64(good).insert(10, '*'), "not valid Base64", CipherFault::NotBase64},
        {"data after padding", "AAAAAA==AAAA", "not valid Base64", CipherFault::NotBase64},
        {"lone sextet", "AAAAA", "not valid Base64", CipherFault::NotBase64},
        {"three bytes", base64(QByteArray(3, '\0')), "too short", CipherFault::TooShort},
        {"negative length", base64(negative), "negative length", CipherFault::NegativeLength},
        {"length beyond data", base64(tooLong), "larger than its data", CipherFault::LengthBeyondData},
        {"partial block", base64(good.left(4 + 20)), "partial block", CipherFault::PartialBlock},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        CipherFault fault = CipherFault::None;
        EXPECT_FALSE(TryDecryptString(c.input, kPassword, &error, &fault).has_value());
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_EQ(fault, c.fault);
        EXPECT_THROW(DecryptString(c.input, kPassword), CipherError);
    }
    // A wrong password is not detectable: text of the stored length comes back.
    const std::optional<QString> wrong = TryDecryptString(base64(good), "000000");
    ASSERT_TRUE(wrong.has_value());
    EXPECT_EQ(wrong->size(), 24);
}

TEST(Cipher, Base64AgreesWithTheReferenceAtEveryLength)
{
    QRandomGenerator rng(11);
    QByteArray data(3000, '\0');
    for (char &c : data)
        c = char(rng.bounded(256));
    // Every length up to a few lines, and some long ones: the quick paths
    // take whole lines and runs of sixteen characters, the rest goes by hand.
    QVector<int> sizes;
    for (int n = 0; n <= 200; ++n)
        sizes << n;
    sizes << 1000 << 2999 << 3000;
    for (int n : sizes) {
        SCOPED_TRACE(n);
        const QByteArray bin = data.left(n);
        const QByteArray lines = ToBase64Lines(bin);
        QByteArray expected;
        const QByteArray plain = bin.toBase64();
        for (qsizetype i = 0; i < plain.size(); i += 64)
            expected += plain.mid(i, 64) + "\r\n";
        ASSERT_EQ(lines, expected);
        ASSERT_EQ(FromBase64Lines(lines), bin);
        ASSERT_EQ(FromBase64Lines(plain), bin);
    }
    // Any byte that is not Base64, at any place of a long line, is refused.
    const QByteArray line = data.left(48).toBase64() + data.left(48).toBase64();
    for (int pos : {0, 5, 15, 16, 17, 31, 63, 64, 100, 127}) {
        for (int c = 0; c < 256; ++c) {
            const bool alphabet = std::isalnum(c) || c == '+' || c == '/';
            if (alphabet || c == '=' || c == '\r' || c == '\n' || c == ' ' || c == '\t')
                continue;
            QByteArray bad = line;
            bad[pos] = char(c);
            ASSERT_FALSE(FromBase64Lines(bad).has_value()) << pos << " " << c;
        }
    }
    // Characters beyond Latin-1 in the text are refused as well.
    const QString wide = EncryptString(QString(100, 'a'), kPassword);
    const QString sound = EncryptString("abc", kPassword);
    for (int pos : {0, 20, 40}) {
        QString bad = wide;
        bad[pos] = QChar(0x0141);   // would pass as 'A' (0x41) if only the low byte were read
        EXPECT_FALSE(TryDecryptString(bad, kPassword).has_value());
        bad = sound;
        bad[pos % 8] = QChar(0x0100 + sound[pos % 8].unicode());
        EXPECT_FALSE(TryDecryptString(bad, kPassword).has_value());
    }
}

TEST(Cipher, Cp1252EveryByteAtEveryAlignment)
{
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    for (int shift = 0; shift < 17; ++shift) {
        SCOPED_TRACE(shift);
        const QByteArray bytes = QByteArray(shift, 'x') + all + all;
        const QString text = FromCp1252(bytes);
        EXPECT_EQ(text.at(shift + 0x80), QChar(0x20AC));   // the euro sign
        EXPECT_EQ(text.at(shift + 0xE9), QChar(0x00E9));
        EXPECT_EQ(ToCp1252(text), bytes);
        EXPECT_EQ(ToCp1252(DecryptString(EncryptString(text, kPassword), kPassword)), bytes);
    }
    // Outside the code page: one '?' per character, a surrogate pair included.
    const QString foreign = QString(20, 'a') + QChar(0x0100) + QString::fromUtf8("\xF0\x9F\x98\x80") + QChar(0x0081)
                            + QString(20, 'b');
    EXPECT_EQ(ToCp1252(foreign), QByteArray(20, 'a') + "??\x81" + QByteArray(20, 'b'));
    EXPECT_EQ(ToCp1252(QString(40, QChar(0x0080))), QByteArray(40, '?'));   // U+0080 is no CP1252 character
}

// The lines that view one text are the lines each made on its own: every
// line break (CR LF, CR, LF, at any place of a sixteen-byte run), a last line
// without one, empty lines, and the bytes 0x80-0x9F.
TEST(Cipher, LineViewsAreTheLinesMadeOneByOne)
{
    const QByteArray texts[] = {
        "",
        "\r\n",
        "one",
        "one\r\ntwo\r\n",
        "one\rtwo\nthree\r\n\r\nfive",
        "\n\n\r\r\n",
        QByteArray(15, 'a') + "\r\n" + QByteArray(16, 'b') + "\n" + QByteArray(17, 'c') + "\r" + QByteArray(40, 'd'),
        QByteArray("\x80\x8a\x9f;\xe9\xff;") + QByteArray(33, ';') + "\r\n#VER#\r\n13",
    };
    for (const QByteArray &bytes : texts) {
        SCOPED_TRACE(bytes.toStdString());
        QString text;
        const QStringList views = SplitCp1252LineViews(bytes, &text);
        EXPECT_EQ(views, SplitCp1252Lines(bytes));
        EXPECT_EQ(views, SplitLines(FromCp1252(bytes)));
        // Each a stretch of the one text, none a copy.
        for (const QString &line : views)
            EXPECT_TRUE(line.isEmpty()
                        || (line.constData() >= text.constData() && line.constData() + line.size() <= text.constData() + text.size()));
    }
}

namespace {
// A reader that takes any text: the tests of the cipher's files try the
// writing itself, whatever a format would make of the text.
ReadBackFault TakesAnyText(const QStringList &)
{
    return {};
}
} // namespace

TEST(DataFiles, PasswordSettingAndFiles)
{
    TempProgramFolder home;
    EXPECT_EQ(DataFilePassword(), "315068");

    const QString path = home.DataFile("equipo.tam");
    const QStringList lines = {"#DTA#/datos/", "#LUMOS#", "#OBS#$Señales$", "", "#END#"};
    QString error;
    ASSERT_TRUE(WriteEncryptedTextFile(path, lines, TakesAnyText, &error)) << error.toStdString();
    const QByteArray onDisk = ReadAll(path);
    EXPECT_FALSE(onDisk.contains('#'));
    EXPECT_EQ(DecryptString(QString::fromLatin1(onDisk), "315068"), FromCp1252(JoinCrLf(lines)));

    QStringList read;
    ASSERT_TRUE(ReadEncryptedTextFile(path, &read, &error)) << error.toStdString();
    EXPECT_EQ(read, lines.mid(0, 4) + QStringList{"#END#"});

    // A plain copy is taken as it is when its tag stands in clear.
    const QString plainPath = home.File("plano.tam");
    {
        QFile f(plainPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(JoinCrLf(lines));
    }
    ASSERT_TRUE(ReadEncryptedTextFile(plainPath, &read, &error, "#LUMOS#"));
    EXPECT_EQ(read, lines);
    // Without the tag it is a damaged enciphered file: clear error, lines untouched.
    read = {"kept"};
    EXPECT_FALSE(ReadEncryptedTextFile(plainPath, &read, &error));
    EXPECT_TRUE(error.contains("plano.tam"));
    EXPECT_EQ(read, QStringList{"kept"});
    EXPECT_FALSE(ReadEncryptedTextFile(home.File("missing.tam"), &read, &error));

    // The password is one setting in the program's INI file.
    {
        QSettings ini(ProgramIniPath(), QSettings::IniFormat);
        ini.setValue("Data/FilePassword", "999999");
    }
    EXPECT_EQ(DataFilePassword(), "999999");
    ASSERT_TRUE(WriteEncryptedTextFile(path, lines, TakesAnyText, &error));
    EXPECT_NE(DecryptString(QString::fromLatin1(ReadAll(path)), "315068"), FromCp1252(JoinCrLf(lines)));
    ASSERT_TRUE(ReadEncryptedTextFile(path, &read, &error));
    EXPECT_EQ(read.first(), lines.first());
}

// A data file planted as a symbolic link is never written through: on the
// ordinary path and on the short-name path of a name near the system's
// limit, for a link to a file outside the folder and for a dangling one,
// the save is refused with the reason and the link and its target stay.
TEST(DataFiles, NoSaveWritesThroughALink)
{
    TempProgramFolder home;
    QTemporaryDir outside;
    const QString target = outside.filePath("ajeno.txt");
    const QStringList lines = {"#LUMOS#", "Pase"};
    using Writer = WriteResult (*)(const QString &, const QStringList &, QString *);
    // Data files lie in the data folder.
    const QString data = home.Path() + "DATA/";
    ASSERT_TRUE(QDir().mkpath(data));
    const struct {
        const char *what;
        Writer write;
    } writers[] = {{"text", [](const QString &path, const QStringList &text, QString *error) {
                        return WriteEncryptedTextFile(path, text, TakesAnyText, error);
                    }},
                   {"rich text", [](const QString &path, const QStringList &text, QString *error) {
                        return WriteEncryptedRichTextFile(path, text, TakesAnyText, error);
                    }}};
    for (const auto &w : writers)
        for (const QString &name : {QString("equipo.tam"), QString(250, u'n') + ".tam"})
            for (const bool dangling : {false, true}) {
                SCOPED_TRACE(std::string(w.what) + ", name of " + std::to_string(name.size()) + " characters, "
                             + (dangling ? "dangling link" : "link to a file outside"));
                QFile::remove(target);
                if (!dangling) {
                    QFile file(target);
                    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                    file.write("fuera");
                }
                const QString link = data + name;
                QFile::remove(link);
                ASSERT_TRUE(QFile::link(target, link));
                QString error;
                EXPECT_FALSE(w.write(link, lines, &error));
                EXPECT_TRUE(error.contains(name) && error.contains("link")) << error.toStdString();
                EXPECT_EQ(QFileInfo(link).symLinkTarget(), target) << "the link stays";
                if (dangling)
                    EXPECT_FALSE(QFileInfo::exists(target)) << "nothing is made outside";
                else
                    EXPECT_EQ(ReadAll(target), "fuera") << "the file outside is untouched";
                EXPECT_EQ(QDir(data).entryList({".lumora-*"}, QDir::Files | QDir::Hidden), QStringList());
                QFile::remove(link);
            }
}

// A text whose line holds a line break (a value that would cut its line,
// and its record, in two) or another control character (which the readers
// take for damage) is never written: the save is refused with the line, and
// the file stays as it was. A tab, which the files hold, is written.
TEST(DataFiles, NoTextIsWrittenWithALineCutInTwo)
{
    TempProgramFolder home;
    using Writer = WriteResult (*)(const QString &, const QStringList &, QString *);
    const struct {
        const char *what;
        Writer write;
    } writers[] = {{"text", [](const QString &path, const QStringList &text, QString *error) {
                        return WriteEncryptedTextFile(path, text, LinesReadBack(), error);
                    }},
                   {"rich text", [](const QString &path, const QStringList &text, QString *error) {
                        return WriteEncryptedRichTextFile(path, text, LinesReadBack(), error);
                    }}};
    const QStringList kept = {"#LUMOS#", "[9] Juan;9;"};
    for (const auto &w : writers) {
        const QString path = home.DataFile(QStringLiteral("equipo.tam"));
        ASSERT_TRUE(w.write(path, kept, nullptr));
        const QByteArray before = ReadAll(path);
        for (const char *value : {"Juan\nCarlos", "Juan Carlos\n", "Juan\rCarlos", "Juan Carlos\r\n", "Juan\vCarlos",
                                  "Juan\x01"}) {
            SCOPED_TRACE(std::string(w.what) + ": " + value);
            QString error;
            EXPECT_FALSE(w.write(path, {"#LUMOS#", QString::fromUtf8(value) + ";9;"}, &error));
            EXPECT_TRUE(error.contains("equipo.tam") && error.contains("line 2")) << error.toStdString();
            EXPECT_EQ(ReadAll(path), before) << "the file stays as it was";
        }
        const QStringList tabbed = {"#LUMOS#", "Juan\tCarlos;9;"};
        ASSERT_TRUE(w.write(path, tabbed, nullptr)) << w.what;
        QStringList read;
        ASSERT_TRUE(std::string(w.what) == "text" ? ReadEncryptedTextFile(path, &read)
                                                  : ReadEncryptedRichTextFile(path, &read));
        EXPECT_EQ(read, tabbed) << w.what;
    }
}

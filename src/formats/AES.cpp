/*
 * Turns plain bytes or strings into line-broken Base64 of AES-256 blocks, and back. On the way
 * out, encipher lays down a four-byte length and the plain bytes padded with zeros, enciphers the
 * blocks in place, and encodeBase64Lines writes the text; on the way in, decodeBase64Lines and
 * decipher undo this in reverse order. Aes256 holds both expanded key schedules and picks
 * processor instructions or the table-driven code for each call. The lookup tables are
 * compile-time constants shared by both schedules and the portable ciphers. The fast and plain
 * paths must yield identical results, since a text may be written on one processor and read on
 * another.
 */
#include "formats/AES.h"

#include "platform/Cp1252.h"

#include <cstring>
#include <type_traits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Also guards the SSSE3 and AVX2 Base64 code below, not only the AES instructions. It says only
// that the code can be compiled; each use still asks the processor at run time.
#define LUMORA_AES_HW 1
#endif

namespace {

using u8 = std::uint8_t;
using u32 = std::uint32_t;

// ---- Tables, built once at compile time from GF(2^8) logarithms ----------

struct AesTables
{
    u8 sbox[256] = {};
    u8 inv[256] = {};
    // te[0] joins the S-box and MixColumns in one word per input byte, td[0] does the same for the
    // inverse cipher; tables 1 to 3 are the same words rotated by one more byte for the other
    // rows.
    u32 te[4][256] = {};
    u32 td[4][256] = {};
    u8 rcon[8] = {};
};

constexpr u32 rotr8(u32 x) { return (x >> 8) | (x << 24); }

// Works from logarithms to base 3, so that a product is a sum of exponents modulo 255. Zero has no
// logarithm; its entry in log merely stays 0, which is why mul and the inverse below test for zero
// first.
constexpr AesTables BuildTables()
{
    AesTables t;
    u8 exp[256] = {}, log[256] = {};
    u8 x = 1;
    for (int i = 0; i < 255; ++i) {   // 3 generates the multiplicative group
        exp[i] = x;
        log[x] = u8(i);
        // Multiplies x by 3, as x plus 2x, where plus is XOR. When the top bit is set, 0x1B
        // reduces the doubled value back into eight bits: 3 becomes 3 ^ 6 = 5.
        x = u8(x ^ (x << 1) ^ ((x & 0x80) ? 0x1B : 0));
    }
    exp[255] = exp[0];
    auto mul = [&](u8 a, u8 b) -> u8 {
        return (a && b) ? exp[(log[a] + log[b]) % 255] : 0;
    };
    for (int i = 0; i < 256; ++i) {
        // The inverse of 3^k is 3^(255-k). The modulo matters for i = 1, whose logarithm 0 would
        // otherwise give exponent 255. Zero is mapped to itself.
        const u8 b = i ? exp[(255 - log[i]) % 255] : 0;   // inverse
        auto rotl = [](u8 v, int n) { return u8((v << n) | (v >> (8 - n))); };
        // The affine step of the S-box. For i = 1 the inverse is 1, so the rotations give 1 ^ 2 ^
        // 4 ^ 8 ^ 16 = 0x1F, and 0x1F ^ 0x63 = 0x7C.
        const u8 s = u8(b ^ rotl(b, 1) ^ rotl(b, 2) ^ rotl(b, 3) ^ rotl(b, 4) ^ 0x63);
        t.sbox[i] = s;
        t.inv[s] = u8(i);
    }
    // A second loop is needed because inv is filled in S-box order: t.inv[i] is certain to be set
    // only after the first loop has ended.
    for (int i = 0; i < 256; ++i) {
        const u8 s = t.sbox[i];
        // One MixColumns column, top byte first: 2s, s, s, 3s. For i = 0, s is 0x63, which gives
        // 0xC66363A5; te[1][0] is then 0xA5C66363.
        const u32 e = (u32(mul(2, s)) << 24) | (u32(s) << 16) | (u32(s) << 8) | mul(3, s);
        const u8 v = t.inv[i];
        const u32 d = (u32(mul(14, v)) << 24) | (u32(mul(9, v)) << 16) | (u32(mul(13, v)) << 8) | mul(11, v);
        t.te[0][i] = e;
        t.td[0][i] = d;
        for (int k = 1; k < 4; ++k) {
            t.te[k][i] = rotr8(t.te[k - 1][i]);
            t.td[k][i] = rotr8(t.td[k - 1][i]);
        }
    }
    u8 r = 1;
    for (int i = 0; i < 8; ++i) {
        // Powers of two: 1, 2, 4 up to 0x80. The key schedule takes entries 0 to 6.
        t.rcon[i] = r;
        r = mul(r, 2);
    }
    return t;
}

constexpr AesTables T = BuildTables();

inline u32 load32be(const u8 *p) { return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | p[3]; }
inline void store32be(u8 *p, u32 v)
{
    p[0] = u8(v >> 24);
    p[1] = u8(v >> 16);
    p[2] = u8(v >> 8);
    p[3] = u8(v);
}
inline u32 subWord(u32 w)
{
    return (u32(T.sbox[w >> 24]) << 24) | (u32(T.sbox[(w >> 16) & 0xFF]) << 16)
           | (u32(T.sbox[(w >> 8) & 0xFF]) << 8) | T.sbox[w & 0xFF];
}

// AES-256 has 14 rounds, so a schedule holds 15 round keys of four words, 60 words in all.
constexpr int kRounds = 14;

// Enciphers one 16-byte block in place. Rounds 1 to 13 use the joined tables; the state is kept as
// four big-endian column words, and rk moves on by four words per round.
void encryptPortable(const u32 *rk, u8 *b)
{
    u32 s0 = load32be(b) ^ rk[0], s1 = load32be(b + 4) ^ rk[1];
    u32 s2 = load32be(b + 8) ^ rk[2], s3 = load32be(b + 12) ^ rk[3];
    const auto &e0 = T.te[0], &e1 = T.te[1], &e2 = T.te[2], &e3 = T.te[3];
    for (int r = 1; r < kRounds; ++r) {
        rk += 4;
        // ShiftRows is done by the choice of words: column 0 takes its rows from s0, s1, s2, s3,
        // column 1 from s1, s2, s3, s0. Each result reads all four old words, so they are replaced
        // together only after t3 is known.
        const u32 t0 = e0[s0 >> 24] ^ e1[(s1 >> 16) & 0xFF] ^ e2[(s2 >> 8) & 0xFF] ^ e3[s3 & 0xFF] ^ rk[0];
        const u32 t1 = e0[s1 >> 24] ^ e1[(s2 >> 16) & 0xFF] ^ e2[(s3 >> 8) & 0xFF] ^ e3[s0 & 0xFF] ^ rk[1];
        const u32 t2 = e0[s2 >> 24] ^ e1[(s3 >> 16) & 0xFF] ^ e2[(s0 >> 8) & 0xFF] ^ e3[s1 & 0xFF] ^ rk[2];
        const u32 t3 = e0[s3 >> 24] ^ e1[(s0 >> 16) & 0xFF] ^ e2[(s1 >> 8) & 0xFF] ^ e3[s2 & 0xFF] ^ rk[3];
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    rk += 4;
    const u8 *S = T.sbox;
    // The last round has no MixColumns, so it reads the bare S-box instead of the te tables.
    auto last = [&](u32 a, u32 b1, u32 c, u32 d) {
        return (u32(S[a >> 24]) << 24) | (u32(S[(b1 >> 16) & 0xFF]) << 16) | (u32(S[(c >> 8) & 0xFF]) << 8) | S[d & 0xFF];
    };
    store32be(b, last(s0, s1, s2, s3) ^ rk[0]);
    store32be(b + 4, last(s1, s2, s3, s0) ^ rk[1]);
    store32be(b + 8, last(s2, s3, s0, s1) ^ rk[2]);
    store32be(b + 12, last(s3, s0, s1, s2) ^ rk[3]);
}

// Mirrors encryptPortable with the td tables and the inverse S-box. It has the same shape only
// because rk is the inverse schedule, m_dec, with reversed and transformed keys; m_enc would give
// wrong bytes.
void decryptPortable(const u32 *rk, u8 *b)
{
    u32 s0 = load32be(b) ^ rk[0], s1 = load32be(b + 4) ^ rk[1];
    u32 s2 = load32be(b + 8) ^ rk[2], s3 = load32be(b + 12) ^ rk[3];
    const auto &d0 = T.td[0], &d1 = T.td[1], &d2 = T.td[2], &d3 = T.td[3];
    for (int r = 1; r < kRounds; ++r) {
        rk += 4;
        // The rows shift the other way here: column 0 reads s0, s3, s2, s1, undoing the shift of
        // the encryption.
        const u32 t0 = d0[s0 >> 24] ^ d1[(s3 >> 16) & 0xFF] ^ d2[(s2 >> 8) & 0xFF] ^ d3[s1 & 0xFF] ^ rk[0];
        const u32 t1 = d0[s1 >> 24] ^ d1[(s0 >> 16) & 0xFF] ^ d2[(s3 >> 8) & 0xFF] ^ d3[s2 & 0xFF] ^ rk[1];
        const u32 t2 = d0[s2 >> 24] ^ d1[(s1 >> 16) & 0xFF] ^ d2[(s0 >> 8) & 0xFF] ^ d3[s3 & 0xFF] ^ rk[2];
        const u32 t3 = d0[s3 >> 24] ^ d1[(s2 >> 16) & 0xFF] ^ d2[(s1 >> 8) & 0xFF] ^ d3[s0 & 0xFF] ^ rk[3];
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    rk += 4;
    const u8 *I = T.inv;
    auto last = [&](u32 a, u32 b1, u32 c, u32 d) {
        return (u32(I[a >> 24]) << 24) | (u32(I[(b1 >> 16) & 0xFF]) << 16) | (u32(I[(c >> 8) & 0xFF]) << 8) | I[d & 0xFF];
    };
    store32be(b, last(s0, s3, s2, s1) ^ rk[0]);
    store32be(b + 4, last(s1, s0, s3, s2) ^ rk[1]);
    store32be(b + 8, last(s2, s1, s0, s3) ^ rk[2]);
    store32be(b + 12, last(s3, s2, s1, s0) ^ rk[3]);
}

#ifdef LUMORA_AES_HW
// Round key r as the instructions want it: the four words' bytes, most
// significant first, column after column.
__attribute__((target("sse2,aes"))) __m128i roundKey(const u32 *w)
{
    // The alignment is required by _mm_load_si128, which faults on an address that is not a
    // multiple of 16.
    alignas(16) u8 bytes[16];
    for (int c = 0; c < 4; ++c)
        store32be(bytes + 4 * c, w[c]);
    return _mm_load_si128(reinterpret_cast<const __m128i *>(bytes));
}

// n counts blocks, not bytes. The blocks are independent of each other, which allows eight to be
// worked on at once; groups of eight go first and the second loop takes the remaining 0 to 7.
// Loads and stores are the unaligned kind because encipher passes an address four bytes into its
// buffer.
__attribute__((target("sse2,aes"))) void encryptHardware(const u32 *ek, u8 *data, std::size_t n)
{
    __m128i k[kRounds + 1];
    for (int r = 0; r <= kRounds; ++r)
        k[r] = roundKey(ek + 4 * r);
    auto *p = reinterpret_cast<__m128i *>(data);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {   // eight blocks in flight hide the instruction latency
        __m128i s[8];
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j)
            s[j] = _mm_xor_si128(_mm_loadu_si128(p + i + j), k[0]);
#pragma GCC unroll 13
        for (int r = 1; r < kRounds; ++r) {
#pragma GCC unroll 8
            for (int j = 0; j < 8; ++j)
                s[j] = _mm_aesenc_si128(s[j], k[r]);
        }
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j)
            _mm_storeu_si128(p + i + j, _mm_aesenclast_si128(s[j], k[kRounds]));
    }
    for (; i < n; ++i) {
        __m128i s = _mm_xor_si128(_mm_loadu_si128(p + i), k[0]);
        for (int r = 1; r < kRounds; ++r)
            s = _mm_aesenc_si128(s, k[r]);
        _mm_storeu_si128(p + i, _mm_aesenclast_si128(s, k[kRounds]));
    }
}

__attribute__((target("sse2,aes"))) void decryptHardware(const u32 *dk, u8 *data, std::size_t n)
{
    // dk already holds the inverse cipher's keys (InvMixColumns applied),
    // which is exactly what the decryption instructions expect.
    __m128i k[kRounds + 1];
    for (int r = 0; r <= kRounds; ++r)
        k[r] = roundKey(dk + 4 * r);
    auto *p = reinterpret_cast<__m128i *>(data);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m128i s[8];
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j)
            s[j] = _mm_xor_si128(_mm_loadu_si128(p + i + j), k[0]);
#pragma GCC unroll 13
        for (int r = 1; r < kRounds; ++r) {
#pragma GCC unroll 8
            for (int j = 0; j < 8; ++j)
                s[j] = _mm_aesdec_si128(s[j], k[r]);
        }
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j)
            _mm_storeu_si128(p + i + j, _mm_aesdeclast_si128(s[j], k[kRounds]));
    }
    for (; i < n; ++i) {
        __m128i s = _mm_xor_si128(_mm_loadu_si128(p + i), k[0]);
        for (int r = 1; r < kRounds; ++r)
            s = _mm_aesdec_si128(s, k[r]);
        _mm_storeu_si128(p + i, _mm_aesdeclast_si128(s, k[kRounds]));
    }
}
#endif

// ---- Base64 -----------------------------------------------------------------

constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

struct B64Decode
{
    // 0 to 63 for a Base64 character, -1 for a foreign one, -2 for "=", -3 for line breaks and
    // blanks. All the special classes are negative, so the decoder can test four characters at
    // once by OR-ing their values.
    signed char v[256] = {};
};
constexpr B64Decode BuildB64Decode()
{
    B64Decode d;
    // Everything starts as foreign; the later assignments carve out the exceptions, so this loop
    // has to come first.
    for (int i = 0; i < 256; ++i)
        d.v[i] = -1;
    for (int i = 0; i < 64; ++i)
        d.v[u8(kB64[i])] = static_cast<signed char>(i);
    d.v[u8('=')] = -2;
    d.v[u8('\r')] = d.v[u8('\n')] = d.v[u8(' ')] = d.v[u8('\t')] = -3;
    return d;
}
constexpr B64Decode B64 = BuildB64Decode();

// 64 characters carry 48 bytes. The encoders have that 48 written into their loops, so the two
// numbers must change together.
constexpr int kLineChars = 64;

QString errorText(const char *text) { return QString::fromLatin1(text); }

} // namespace

// ---- Aes256 -----------------------------------------------------------------------

Aes256::Aes256(const u32 words[8])
{
    // The schedule extends the 8 key words to 60, each word being the one eight places back XORed
    // with a value made from its predecessor.
    u32 *w = m_enc;
    for (int i = 0; i < 8; ++i)
        w[i] = words[i];
    for (int i = 8; i < 60; ++i) {
        u32 t = w[i - 1];
        // Every eighth word is rotated by a byte, passed through the S-box and XORed with a round
        // constant; the word halfway between gets the S-box alone, a step that only 256-bit keys
        // have.
        if (i % 8 == 0)
            t = subWord((t << 8) | (t >> 24)) ^ (u32(T.rcon[i / 8 - 1]) << 24);
        else if (i % 8 == 4)
            t = subWord(t);
        w[i] = w[i - 8] ^ t;
    }
    // Equivalent inverse cipher: round keys in reverse order, InvMixColumns
    // applied to the middle ones (Td[S[x]] is InvMixColumns of a lone byte).
    for (int r = 0; r <= kRounds; ++r)
        for (int c = 0; c < 4; ++c)
            m_dec[4 * r + c] = m_enc[4 * (kRounds - r) + c];
    // Covers words 4 to 55. The first and the last round key stay as they are because they are
    // merely XORed in, with no InvMixColumns step beside them.
    for (int i = 4; i < 4 * kRounds; ++i) {
        const u32 v = m_dec[i];
        m_dec[i] = T.td[0][T.sbox[v >> 24]] ^ T.td[1][T.sbox[(v >> 16) & 0xFF]]
                   ^ T.td[2][T.sbox[(v >> 8) & 0xFF]] ^ T.td[3][T.sbox[v & 0xFF]];
    }
    // Stored per object so that the block functions need only test a member.
    m_hardware = HardwareAvailable();
}

// Reads each key word little-endian: bytes 01 02 03 04 become 0x04030201. The texts in this file
// use this order; FromStandardKey would make 0x01020304 of them and so a different cipher, hence
// the two cannot be swapped for existing data.
Aes256 Aes256::FromKeyBuffer(const AesKeyBuffer &buffer)
{
    u32 words[8];
    for (int i = 0; i < 8; ++i)
        words[i] = u32(buffer[4 * i]) | (u32(buffer[4 * i + 1]) << 8) | (u32(buffer[4 * i + 2]) << 16)
                   | (u32(buffer[4 * i + 3]) << 24);
    return Aes256(words);
}

// Big-endian key words, the byte order of the AES standard, so published test vectors apply to a
// cipher made this way.
Aes256 Aes256::FromStandardKey(const std::uint8_t key[32])
{
    u32 words[8];
    for (int i = 0; i < 8; ++i)
        words[i] = load32be(key + 4 * i);
    return Aes256(words);
}

bool Aes256::HardwareAvailable()
{
#ifdef LUMORA_AES_HW
    // A static local, so the processor is asked once, at the first call. SSE2 is tested too
    // because the hardware functions are compiled for both sets.
    static const bool available = __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse2");
    return available;
#else
    return false;
#endif
}

// Works in place on 16 * blockCount bytes. Each block is enciphered by itself with no chaining, so
// equal blocks give equal output and the order of work does not matter. A count of 0 touches
// nothing.
void Aes256::EncryptBlocks(std::uint8_t *data, std::size_t blockCount) const
{
#ifdef LUMORA_AES_HW
    if (m_hardware)
        return encryptHardware(m_enc, data, blockCount);
#endif
    for (std::size_t i = 0; i < blockCount; ++i)
        encryptPortable(m_enc, data + 16 * i);
}

// The counterpart of EncryptBlocks; both of its branches take m_dec, since the hardware and the
// portable code expect the same transformed schedule.
void Aes256::DecryptBlocks(std::uint8_t *data, std::size_t blockCount) const
{
#ifdef LUMORA_AES_HW
    if (m_hardware)
        return decryptHardware(m_dec, data, blockCount);
#endif
    for (std::size_t i = 0; i < blockCount; ++i)
        decryptPortable(m_dec, data + 16 * i);
}

// The password's Windows-1252 bytes fill the key from the front. A shorter password leaves the
// rest of the buffer zero, a longer one is cut at the buffer's size. Stored texts depend on this
// mapping.
AesKeyBuffer KeyBufferFromPassword(const QString &password)
{
    AesKeyBuffer key{};
    const QByteArray bytes = ToCp1252(password);
    std::memcpy(key.data(), bytes.constData(), std::min<std::size_t>(bytes.size(), key.size()));
    return key;
}

// ---- Base64 -----------------------------------------------------------------------

namespace {

// The exact output size, with "\r\n" after each line including the last. 48 bytes give 64 + 2 =
// 66; 49 bytes give 68 characters on two lines, so 72; 0 bytes give 0. Callers allocate just this
// much uninitialized, so encodeBase64Lines must write neither more nor less.
qsizetype base64LinesSize(qsizetype n)
{
    const qsizetype chars = (n + 2) / 3 * 4;
    return chars + 2 * ((chars + kLineChars - 1) / kLineChars);
}

#ifdef LUMORA_AES_HW
// Base64 sixteen characters at a time with byte shuffles, on processors that
// have them; the plain loops below handle the rest and anything unusual.
bool hasSsse3()
{
    static const bool available = __builtin_cpu_supports("ssse3");
    return available;
}

// The 16 characters of 12 bytes (reads 16 bytes).
__attribute__((target("ssse3"))) inline __m128i encode12(const u8 *s)
{
    __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
    // Each 32-bit lane gets bytes s1 s0 s2 s1 so that 16-bit shifts and
    // multiplies can lift the four sextets into the four bytes.
    in = _mm_shuffle_epi8(in, _mm_set_epi8(10, 11, 9, 10, 7, 8, 6, 7, 4, 5, 3, 4, 1, 2, 0, 1));
    // After the shuffle each lane holds s0:s1 in its low half and s1:s2 in its high half. Taking
    // the high part of a product by 0x0040 or 0x0400 shifts right by 10 or 6, which puts the first
    // and third sextets into bytes 0 and 2; the low product below shifts left by 4 or 8 and puts
    // the second and fourth into bytes 1 and 3.
    const __m128i ac = _mm_mulhi_epu16(_mm_and_si128(in, _mm_set1_epi32(0x0FC0FC00)), _mm_set1_epi32(0x04000040));
    const __m128i bd = _mm_mullo_epi16(_mm_and_si128(in, _mm_set1_epi32(0x003F03F0)), _mm_set1_epi32(0x01000010));
    const __m128i index = _mm_or_si128(ac, bd);
    // Offset from sextet to character by range: A-Z, a-z, 0-9, "+", "/".
    __m128i range = _mm_subs_epu8(index, _mm_set1_epi8(51));
    // The saturating subtraction gives 0 for 0 to 51, 1 to 10 for the digits, 11 for "+" and 12
    // for "/". Sextets below 26 are then moved to 13 to part A-Z from a-z. Sextet 5 gets slot 13,
    // so 5 + 'A' is 'F'; sextet 62 gets slot 11 and becomes '+'.
    range = _mm_or_si128(range, _mm_and_si128(_mm_cmpgt_epi8(_mm_set1_epi8(26), index), _mm_set1_epi8(13)));
    const __m128i offsets = _mm_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                                          '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
    return _mm_add_epi8(_mm_shuffle_epi8(offsets, range), index);
}

__attribute__((target("ssse3"))) inline void store16(char *d, __m128i chars)
{
    _mm_storeu_si128(reinterpret_cast<__m128i *>(d), chars);
}
// Widens to UTF-16 by interleaving zero bytes, so it writes 32 bytes where the char overload
// writes 16.
__attribute__((target("ssse3"))) inline void store16(char16_t *d, __m128i chars)
{
    _mm_storeu_si128(reinterpret_cast<__m128i *>(d), _mm_unpacklo_epi8(chars, _mm_setzero_si128()));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(d + 8), _mm_unpackhi_epi8(chars, _mm_setzero_si128()));
}

// Whole 64-character lines while 16 bytes can be read past each line's
// last 12; returns the bytes consumed.
template <typename Char>
__attribute__((target("ssse3"))) qsizetype encodeLinesSsse3(const u8 *s, qsizetype n, Char *&d)
{
    // The last encode12 of a line starts at byte 36 and reads up to byte 51, hence 52 and not 48
    // in the test. A final full line with fewer than 4 bytes after it is left to the plain loop. d
    // is a reference, so the caller goes on writing where this stops.
    qsizetype i = 0;
    for (; i + 52 <= n; i += 48) {
        for (int k = 0; k < 48; k += 12, d += 16)
            store16(d, encode12(s + i + k));
        *d++ = Char('\r');
        *d++ = Char('\n');
    }
    return i;
}

__attribute__((target("ssse3"))) inline __m128i load16(const char *t)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(t));
}
// The packing treats its input as signed, so units from 0x8000 up become 0 instead of 255; the
// class lookup rejects 0 as well.
__attribute__((target("ssse3"))) inline __m128i load16(const char16_t *t)
{
    // Characters above 255 saturate to 255, which is no Base64 character.
    return _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(t)),
                            _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + 8)));
}

// Decodes 16-character runs of Base64 characters only (no padding or line
// break) from text[i]; writes 12 bytes per run but stores 16, so `d` needs 4
// bytes of room beyond. Returns where it stopped.
template <typename Char>
__attribute__((target("ssse3"))) qsizetype decodeRunsSsse3(const Char *text, qsizetype size, qsizetype i, u8 *&d)
{
    // Class bits by low and high nibble: a character is Base64 when the
    // two lookups share no bit.
    const __m128i classLow = _mm_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A,
                                           0x1B, 0x1B, 0x1B, 0x1A);
    // Example: "+" is 0x2B, low class 0x1A and high class 0x01 share no bit, so it passes. "=" is
    // 0x3D, 0x1B and 0x02 share a bit, so it stops the run.
    const __m128i classHigh = _mm_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10,
                                            0x10, 0x10, 0x10, 0x10);
    // Character to sextet by high nibble ("/" shares its nibble with "+").
    const __m128i roll = _mm_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m128i mask2F = _mm_set1_epi8(0x2F);
    for (; i + 16 <= size; i += 16, d += 12) {
        const __m128i str = load16(text + i);
        const __m128i high = _mm_and_si128(_mm_srli_epi32(str, 4), mask2F);
        const __m128i bad = _mm_and_si128(_mm_shuffle_epi8(classLow, _mm_and_si128(str, mask2F)),
                                          _mm_shuffle_epi8(classHigh, high));
        // Leaves before anything is stored for this run: i and d still stand at its start, and the
        // caller reads the same 16 characters again one by one.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(bad, _mm_setzero_si128())) != 0xFFFF)
            break;
        // The comparison adds -1 for "/", moving it from slot 2 to slot 1: 0x2F + 16 = 63, whereas
        // "+" in slot 2 gives 0x2B + 19 = 62.
        const __m128i sextets = _mm_add_epi8(str, _mm_shuffle_epi8(roll, _mm_add_epi8(_mm_cmpeq_epi8(str, mask2F), high)));
        // Pairs of sextets into 12 bits, pairs of those into 24, then the
        // three bytes of each lane in order.
        const __m128i twelve = _mm_maddubs_epi16(sextets, _mm_set1_epi32(0x01400140));
        // "TWFu" has the sextets 19, 22, 5, 46: 19 * 64 + 22 = 1238 and 5 * 64 + 46 = 366, then
        // 1238 * 4096 + 366 = 0x4D616E, the bytes of "Man". They lie lowest first in the lane, so
        // the shuffle reverses each three.
        const __m128i bytes = _mm_madd_epi16(twelve, _mm_set1_epi32(0x00011000));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d),
                         _mm_shuffle_epi8(bytes, _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1)));
    }
    return i;
}
bool hasAvx2()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

// The same as decodeRunsSsse3 on 32-character runs of bytes, two to a
// file's line; writes 24 bytes per run but stores 32, so `d` needs 8 bytes
// of room beyond.
__attribute__((target("avx2"))) qsizetype decodeRunsAvx2(const char *text, qsizetype size, qsizetype i, u8 *&d)
{
    const __m256i classLow = _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A,
                                              0x1B, 0x1B, 0x1B, 0x1A, 0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                                              0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
    const __m256i classHigh = _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10,
                                               0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08,
                                               0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
    const __m256i roll = _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 19, 4, -65,
                                          -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i mask2F = _mm256_set1_epi8(0x2F);
    // Byte shuffles work within each 16-byte half, so the order is given twice and a gap of 4
    // bytes remains in the middle; the permutation below closes it by moving words 3 and 7 to the
    // end.
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0, 6, 5, 4,
                                           10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    for (; i + 32 <= size; i += 32, d += 24) {
        const __m256i str = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(text + i));
        const __m256i high = _mm256_and_si256(_mm256_srli_epi32(str, 4), mask2F);
        const __m256i bad = _mm256_and_si256(_mm256_shuffle_epi8(classLow, _mm256_and_si256(str, mask2F)),
                                             _mm256_shuffle_epi8(classHigh, high));
        if (!_mm256_testz_si256(bad, bad))
            break;
        const __m256i sextets =
            _mm256_add_epi8(str, _mm256_shuffle_epi8(roll, _mm256_add_epi8(_mm256_cmpeq_epi8(str, mask2F), high)));
        const __m256i twelve = _mm256_maddubs_epi16(sextets, _mm256_set1_epi32(0x01400140));
        const __m256i bytes = _mm256_madd_epi16(twelve, _mm256_set1_epi32(0x00011000));
        // Twelve bytes in each half, then the halves put together.
        const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(bytes, order),
                                                           _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(d), packed);
    }
    return i;
}

// Runs of Base64 characters from text[i] up to the first other character,
// a line break "\r\n" after whole runs passed over: a file's lines are 64
// characters, so the break after them costs no look at each character.
template <typename Char>
qsizetype decodeRunsAndBreaks(const Char *text, qsizetype size, qsizetype i, u8 *&d)
{
    for (;;) {
        // The AVX2 version exists for bytes only; UTF-16 text goes straight to the 16-character
        // runs, which also take what is left over from the 32-character ones.
        if constexpr (std::is_same_v<Char, char>)
            if (hasAvx2())
                i = decodeRunsAvx2(text, size, i, d);
        i = decodeRunsSsse3(text, size, i, d);
        // A break that ends the text is not passed over here but left to the caller's loop, which
        // skips it as blank. Runs are multiples of four characters, so a skipped break always lies
        // between groups.
        if (i + 2 >= size || text[i] != Char('\r') || text[i + 1] != Char('\n'))
            return i;
        i += 2;
    }
}
#endif

// Writes base64LinesSize(n) characters: whole lines of 48 bytes first, then
// the last, shorter line.
template <typename Char>
void encodeBase64Lines(const u8 *s, qsizetype n, Char *d)
{
    // Writes the four characters of a 24-bit value and moves d, which is captured by reference;
    // the padding code below relies on that when it reaches back with d[-1] and d[-2].
    auto quad = [&d](u32 v) {
        d[0] = Char(kB64[v >> 18]);
        d[1] = Char(kB64[(v >> 12) & 63]);
        d[2] = Char(kB64[(v >> 6) & 63]);
        d[3] = Char(kB64[v & 63]);
        d += 4;
    };
    qsizetype i = 0;
#ifdef LUMORA_AES_HW
    if (hasSsse3())
        i = encodeLinesSsse3(s, n, d);
#endif
    for (; i + 48 <= n; i += 48) {
        for (int k = 0; k < 48; k += 3)
            quad((u32(s[i + k]) << 16) | (u32(s[i + k + 1]) << 8) | s[i + k + 2]);
        *d++ = Char('\r');
        *d++ = Char('\n');
    }
    // After whole lines only, or for empty input, there is no shorter line, and another "\r\n"
    // would overrun base64LinesSize.
    if (i == n)
        return;
    for (; i + 3 <= n; i += 3)
        quad((u32(s[i]) << 16) | (u32(s[i + 1]) << 8) | s[i + 2]);
    if (n - i == 1) {
        // A lone byte fills two characters, and the two made from zero bits are overwritten: "M"
        // becomes "TQ==".
        quad(u32(s[i]) << 16);
        d[-2] = d[-1] = Char('=');
    } else if (n - i == 2) {
        quad((u32(s[i]) << 16) | (u32(s[i + 1]) << 8));
        d[-1] = Char('=');
    }
    *d++ = Char('\r');
    *d++ = Char('\n');
}

template <typename Char>
int sextet(Char c)
{
    // A plain char may be signed, so bytes from 128 up would index before the table without this
    // conversion. UTF-16 units above 255 count as foreign.
    const auto u = std::make_unsigned_t<Char>(c);
    return u < 256 ? B64.v[u] : -1;
}

// Gives no value for foreign characters, misplaced "=" or a group that cannot end where it does.
// Line breaks and blanks are allowed anywhere, even inside a group, and the final "=" may be
// missing. Empty text gives an empty array, not a failure.
template <typename Char>
std::optional<QByteArray> decodeBase64Lines(const Char *text, qsizetype size)
{
    // An upper bound, cut to the true size at the end. The extra 16 bytes take the last group and
    // the vector stores, which write up to 8 bytes beyond what they count.
    QByteArray out(size / 4 * 3 + 16, Qt::Uninitialized);
    u8 *d = reinterpret_cast<u8 *>(out.data());
    u32 acc = 0;
    int have = 0;      // sextets gathered in acc
    int padding = 0;   // "=" seen; only line breaks and blanks may follow
    qsizetype i = 0;
    while (i < size) {
        // Whole groups of four plain characters take the quick way.
        if (have == 0 && !padding) {
#ifdef LUMORA_AES_HW
            if (hasSsse3())
                i = decodeRunsAndBreaks(text, size, i, d);
#endif
            // Also the way for processors without SSSE3. It stops at the first group that holds
            // anything but sextets; the code below then takes single characters until have is 0
            // again.
            while (i + 4 <= size) {
                const int a = sextet(text[i]), b = sextet(text[i + 1]), c = sextet(text[i + 2]), e = sextet(text[i + 3]);
                if ((a | b | c | e) < 0)
                    break;
                const u32 v = (u32(a) << 18) | (u32(b) << 12) | (u32(c) << 6) | u32(e);
                d[0] = u8(v >> 16);
                d[1] = u8(v >> 8);
                d[2] = u8(v);
                d += 3;
                i += 4;
            }
            if (i >= size)
                break;
        }
        const int v = sextet(text[i++]);
        if (v >= 0) {
            if (padding)
                return std::nullopt;
            acc = (acc << 6) | u32(v);
            if (++have == 4) {
                *d++ = u8(acc >> 16);
                *d++ = u8(acc >> 8);
                *d++ = u8(acc);
                have = 0;
                acc = 0;
            }
        } else if (v == -2) {
            // "=" needs 2 or 3 sextets before it and may only fill the group up to four: "TQ=="
            // passes, "TQ===" and "T=" fail.
            if (have < 2 || have + ++padding > 4)
                return std::nullopt;
        } else if (v != -3) {
            return std::nullopt;
        }
    }
    // A final group of 2 or 3 sextets (with or without its "=") holds 1 or 2 bytes.
    if (have == 1 || (padding && have + padding != 4))
        return std::nullopt;
    // Two sextets are 12 bits, of which the top 8 count: "TQ" gives 19 * 64 + 16 = 1232, and 1232
    // >> 4 = 77, "M". Three are 18 bits with 2 to spare. The spare bits are dropped unchecked.
    if (have == 2) {
        *d++ = u8(acc >> 4);
    } else if (have == 3) {
        *d++ = u8(acc >> 10);
        *d++ = u8(acc >> 2);
    }
    out.truncate(d - reinterpret_cast<u8 *>(out.data()));
    return out;
}

// The enciphered binary: the length, then the blocks of the plain bytes that
// `fill` writes into the buffer it is given (with room for maxBytes) and counts.
template <typename Fill>
QByteArray encipher(qsizetype maxBytes, Fill fill, const QString &password)
{
    // Sized for the most that fill may write; the count it returns then decides the real number of
    // blocks. 20 plain bytes give 4 + 32 = 36 bytes, the last 12 of them zero.
    QByteArray bin(4 + (maxBytes + 15) / 16 * 16, Qt::Uninitialized);
    u8 *b = reinterpret_cast<u8 *>(bin.data());
    const qsizetype n = fill(reinterpret_cast<char *>(b + 4));
    const qsizetype blocks = (n + 15) / 16;
    bin.truncate(4 + 16 * blocks);
    const u32 length = u32(n);
    // The length is stored little-endian and stays outside the enciphered blocks, so decipher can
    // check it before using the key. It is needed to tell the padding from zeros of the plain
    // data.
    b[0] = u8(length), b[1] = u8(length >> 8), b[2] = u8(length >> 16), b[3] = u8(length >> 24);
    std::memset(b + 4 + n, 0, size_t(16 * blocks - n));   // zero padding of the last block
    Aes256::FromKeyBuffer(KeyBufferFromPassword(password)).EncryptBlocks(b + 4, std::size_t(blocks));
    return bin;
}

// Checks the binary and deciphers it in place; the plain bytes are then
// bin[4 .. 4 + length).
std::optional<qint32> decipher(std::optional<QByteArray> &bin, const QString &password, QString *error,
                               CipherFault *fault)
{
    // Both out-parameters are optional and are written only on failure; after a success they keep
    // what they held before.
    auto fail = [error, fault](CipherFault which, const char *why) -> std::optional<qint32> {
        if (error)
            *error = errorText(why);
        if (fault)
            *fault = which;
        return std::nullopt;
    };
    if (!bin)
        return fail(CipherFault::NotBase64, "the enciphered text is not valid Base64");
    if (bin->size() < 4)
        return fail(CipherFault::TooShort, "the enciphered text is too short to hold its length");
    u8 *b = reinterpret_cast<u8 *>(bin->data());
    // Read only after the size test above, as four bytes must exist. A set top bit shows as a
    // negative length and is refused before the value is used as a size.
    const qint32 length = qint32(u32(b[0]) | (u32(b[1]) << 8) | (u32(b[2]) << 16) | (u32(b[3]) << 24));
    const qsizetype data = bin->size() - 4;
    if (length < 0)
        return fail(CipherFault::NegativeLength, "the enciphered text stores a negative length");
    if (data % 16 != 0)
        return fail(CipherFault::PartialBlock, "the enciphered text ends with a partial block");
    if (length > data)
        return fail(CipherFault::LengthBeyondData, "the enciphered text stores a length larger than its data");
    // Blocks beyond the stored length would be cut off anyway.
    const qsizetype blocks = (qsizetype(length) + 15) / 16;
    Aes256::FromKeyBuffer(KeyBufferFromPassword(password)).DecryptBlocks(b + 4, std::size_t(blocks));
    return length;
}

} // namespace

QByteArray ToBase64Lines(QByteArrayView data)
{
    QByteArray out(base64LinesSize(data.size()), Qt::Uninitialized);
    encodeBase64Lines(reinterpret_cast<const u8 *>(data.data()), data.size(), out.data());
    return out;
}

std::optional<QByteArray> FromBase64Lines(QByteArrayView text)
{
    return decodeBase64Lines(text.data(), text.size());
}

// ---- The data-file texts ----------------------------------------------------------

QByteArray EncryptBytes(QByteArrayView plain, const QString &password)
{
    // The bytes are copied into encipher's own buffer, so the caller's data is not changed. The
    // test for empty input is there because memcpy must not be given a null pointer, even for zero
    // bytes.
    const QByteArray bin = encipher(
        plain.size(),
        [&plain](char *out) {
            if (!plain.isEmpty())
                std::memcpy(out, plain.data(), size_t(plain.size()));
            return plain.size();
        },
        password);
    return ToBase64Lines(bin);
}

// Returns the plain bytes, or no value with error and fault set by decipher. The checks concern
// only the Base64 and the layout, so a result does not show that the password matched.
std::optional<QByteArray> DecryptBytes(QByteArrayView base64, const QString &password, QString *error,
                                       CipherFault *fault)
{
    std::optional<QByteArray> bin = FromBase64Lines(base64);
    const std::optional<qint32> length = decipher(bin, password, error, fault);
    if (!length)
        return std::nullopt;
    // The plain bytes where they were deciphered, without a copy.
    bin->truncate(4 + *length);
    bin->remove(0, 4);
    return bin;
}

// Relies on ToCp1252 writing at most one byte per UTF-16 unit, since the buffer has room for
// plain.size() bytes. The stored length is the count of converted bytes.
QString EncryptString(const QString &plain, const QString &password)
{
    // Converted straight into the buffer that is then enciphered in place.
    const QByteArray bin = encipher(plain.size(), [&plain](char *out) { return ToCp1252(QStringView(plain), out); }, password);
    QString out(base64LinesSize(bin.size()), Qt::Uninitialized);
    encodeBase64Lines(reinterpret_cast<const u8 *>(bin.constData()), bin.size(), reinterpret_cast<char16_t *>(out.data()));
    return out;
}

std::optional<QString> TryDecryptString(const QString &encrypted, const QString &password, QString *error,
                                        CipherFault *fault)
{
    std::optional<QByteArray> bin = decodeBase64Lines(reinterpret_cast<const char16_t *>(encrypted.utf16()), encrypted.size());
    const std::optional<qint32> length = decipher(bin, password, error, fault);
    if (!length)
        return std::nullopt;
    // The raw array borrows bin's storage instead of copying it, so the conversion has to be
    // finished before bin goes out of scope.
    return FromCp1252(QByteArray::fromRawData(bin->constData() + 4, *length));
}

// The throwing form of TryDecryptString. Each failure there passes through decipher, which fills
// error, so the exception carries a reason.
QString DecryptString(const QString &encrypted, const QString &password)
{
    QString error;
    std::optional<QString> plain = TryDecryptString(encrypted, password, &error);
    if (!plain)
        throw CipherError(error.toStdString());
    return *plain;
}

/*
 * Wraps OpenSSL to make random values, hexadecimal digests and a comparison whose time does not
 * depend on content. The code and UUID makers both draw from randomBytes, which throws when the
 * generator fails, so neither is built from unfilled bytes.
 */
#include "util/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace dravik::server {

std::string randomBytes(std::size_t n)
{
    std::string out(n, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) != 1)
        throw std::runtime_error("the random number generator failed");
    return out;
}

std::string toHex(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

std::string sha256Hex(std::string_view data)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
    return toHex(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

std::string hmacSha256Hex(std::string_view key, std::string_view data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
            reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest, &len))
        throw std::runtime_error("HMAC failed");
    return toHex(std::string_view(reinterpret_cast<const char*>(digest), len));
}

bool equalConstantTime(std::string_view a, std::string_view b)
{
    // CRYPTO_memcmp needs equal lengths; returning early here reveals the length, not the content.
    if (a.size() != b.size())
        return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string randomCode()
{
    // Rejection sampling keeps every code equally likely.
    for (;;) {
        const std::string bytes = randomBytes(4);
        std::uint32_t v = 0;
        for (unsigned char c : bytes)
            v = (v << 8) | c;
        // This bound is 4294 times 1,000,000, the largest such multiple that fits in 32 bits, so
        // each remainder comes from exactly 4294 values.
        if (v >= 4'294'000'000u)
            continue;
        std::string code = std::to_string(v % 1'000'000);
        // Restores leading zeros: 1000042 leaves 42, which becomes "000042".
        return std::string(6 - code.size(), '0') + code;
    }
}

std::string randomUuid()
{
    std::string b = randomBytes(16);
    // Sets the version digit to 4 and, below, the two variant bits to 10, as a random UUID
    // requires.
    b[6] = static_cast<char>((b[6] & 0x0f) | 0x40);
    b[8] = static_cast<char>((b[8] & 0x3f) | 0x80);
    const std::string h = toHex(b);
    return h.substr(0, 8) + '-' + h.substr(8, 4) + '-' + h.substr(12, 4) + '-' + h.substr(16, 4)
        + '-' + h.substr(20);
}

} // namespace dravik::server

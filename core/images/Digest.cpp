#include "images/Digest.hpp"

#include <openssl/evp.h>

#include <stdexcept>

namespace ovra {

namespace {

template <std::size_t N>
std::array<std::uint8_t, N> evpDigest(const EVP_MD* algorithm, std::string_view bytes) {
    std::array<std::uint8_t, N> out{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, algorithm, nullptr) != 1 || length != N) {
        throw std::runtime_error("digest failed");
    }
    return out;
}

template <std::size_t N>
std::string hex(const std::array<std::uint8_t, N>& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * N);
    for (const std::uint8_t byte : bytes) {
        out.push_back(digits[byte >> 4]);
        out.push_back(digits[byte & 0x0F]);
    }
    return out;
}

}  // namespace

std::array<std::uint8_t, 32> SHA256::digest(std::string_view bytes) { return evpDigest<32>(EVP_sha256(), bytes); }
std::string SHA256::hexDigest(std::string_view bytes) { return hex(digest(bytes)); }

std::array<std::uint8_t, 16> MD5::digest(std::string_view bytes) { return evpDigest<16>(EVP_md5(), bytes); }
std::string MD5::hexDigest(std::string_view bytes) { return hex(digest(bytes)); }

}  // namespace ovra

#include <gtest/gtest.h>

#include <string>

#include "images/Digest.hpp"

namespace ovra {
namespace {

TEST(ImageDigestSHA256, StandardVectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input.substr(0, 20));
        EXPECT_EQ(SHA256::hexDigest(input), expected);
    }
    EXPECT_EQ(SHA256::digest("abc")[0], 0xba);
}

TEST(ImageDigestMD5, RFC1321Suite) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(MD5::hexDigest(input), expected);
    }
    EXPECT_EQ(MD5::digest("").size(), 16u);
}

// Lengths around the padding boundaries (the length field fits in the last
// block up to 55 bytes; from 56 it needs one more block), multi-block
// messages, bytes with the high bit set, and UTF-8 text as image names carry.
TEST(ImageDigest, PaddingBoundariesAndHighBytes) {
    const auto alphabet = [](std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('a' + i % 26));
        return text;
    };
    std::string allBytes;
    for (int i = 0; i < 256; ++i) allBytes.push_back(static_cast<char>(i));
    struct Case {
        std::string input;
        const char* sha256;
        const char* md5;
    };
    const Case cases[] = {
        {alphabet(55), "595615dbe4f0f407ae397d08b4c2cb870cb9b0e11937416f950c5160acf9c005",
         "0d7ae056b2f015cd7dc67494efd658f1"},
        {alphabet(56), "784f623b787495078e93ff28a25b581df0584055a7e71d8cd90c454716b92f51",
         "31fcfb5165169eb55898e7e4cf34d19a"},
        {alphabet(63), "5ca3e1ef5207490eac01a795e5cc94d59582a5118bf9534665c8668d87aa647c",
         "1b30c0670c15e7da3c2ba7bce77ebe99"},
        {alphabet(64), "2fcd5a0d60e4c941381fcc4e00a4bf8be422c3ddfafb93c809e8d1e2bfffae8e",
         "a2eaf6295c32adc403865fd96a2f182b"},
        {alphabet(65), "1b3cd1877ab2f2f19f7be001722554f336cb799df0329de0bb4c118dc6abc06d",
         "eba2cce0ca8df47e62414a736b3105a2"},
        {alphabet(119), "faef67da856d6fd9c8d12f9ed0a4fefd3cf0ce085ab43e2907418d457e3c354b",
         "b05187e08da41fa3ef16bd56afaafd99"},
        {alphabet(120), "c9512b08619c19fbb503c7da6b46ef20301e5f7a7a5f43989182398536f5c5c8",
         "62af9b597a9f55e16ab2b897387fc052"},
        {alphabet(128), "6c05be2c4268843ae47e68e611277ce62c02153f2f4d2e1e2a1a4b44f766cf74",
         "3e8c1ccbd71838ef3df4b72e57fb9bf6"},
        {allBytes, "40aff2e9d2d8922e47afd4648e6967497158785fbd1da870e7110266bf944880",
         "e2c865db4162bed963bfaa9ef6ac18f0"},
        {"\xC5\x8Ckubo \xE6\x97\xA5\xE6\x9C\xAC\xE7\x94\xBB \xC3\xBC",
         "b21c72ccd9c8f57837581e7d9f64997688b8d2a7f1cc5cd617c4bb5ab8f1cca3", "9a003ff643d27138df89bd5930ba1daf"},
    };
    for (const auto& [input, sha256, md5] : cases) {
        SCOPED_TRACE(input.size());
        EXPECT_EQ(SHA256::hexDigest(input), sha256);
        EXPECT_EQ(MD5::hexDigest(input), md5);
    }
}

}  // namespace
}  // namespace ovra

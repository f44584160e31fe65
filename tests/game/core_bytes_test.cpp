// The byte utilities against the standard tools: gzip both ways, the AES scrambler against
// `openssl enc`, and WebP pictures made by `cwebp`.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "game/core/SafetyUtils.h"
#include "game/core/StringZipExtensions.h"
#include "game/core/WebPResources.h"
#include "tests/game/core_fixture.h"

namespace qb::test {
namespace {

// Checks compression, scrambling and picture loading against files that gzip, openssl, convert and
// cwebp make or read, so agreement doesn't rest on the project's own round trips alone. The
// fixture's helpers write inputs under the temporary root, run the tools through a shell and read
// the results back. Failure tests pin how each part reports trouble: Encrypt and the decompressor
// return empty text and log, Decrypt throws, and an undecodable picture gives a null sprite.
// SwapTest needs no fixture and works on plain byte vectors.
class BytesTest : public CoreTest {
protected:
    // What `openssl enc` makes of plain with key = IV = the password's UTF-16LE bytes (given as
    // hex), with the first and second-to-last bytes exchanged, in Base64.
    std::string OpensslReference(const std::string& plain, const std::string& keyHex) {
        const std::string in = root + "/plain.bin", out = root + "/cipher.bin";
        WriteFile(in, plain);
        Run("openssl enc -aes-128-cbc -K " + keyHex + " -iv " + keyHex + " -in '" + in + "' -out '" + out + "'");
        std::string c = ReadFile(out);
        EXPECT_GE(c.size(), 16u);
        // For a single 16-byte block this exchanges indexes 0 and 14; the very last byte stays
        // where it is.
        std::swap(c[0], c[c.size() - 2]);
        WriteFile(out, c);
        // The option -w0 turns off line wrapping, so the result compares directly with the
        // one-line string from Encrypt.
        std::string b64 = Capture("base64 -w0 '" + out + "'");
        return b64;
    }
};

// Swap is its own inverse, which lets the same call serve both directions: bytes 1 to 16 become
// 15, 2, ..., 14, 1, 16, and a second call restores them. A single byte has no second-to-last
// partner and must stay unchanged.
TEST(SwapTest, ExchangesTheFirstAndSecondToLastBytes) {
    std::vector<uint8_t> b(16);
    for (int i = 0; i < 16; ++i) b[i] = uint8_t(i + 1);
    const auto original = b;
    SafetyUtils::Swap(b);
    EXPECT_EQ(b[0], 15);
    EXPECT_EQ(b[14], 1);
    for (int i = 1; i < 16; ++i) {
        if (i == 14) continue;
        EXPECT_EQ(b[i], original[i]) << i;
    }
    SafetyUtils::Swap(b);
    EXPECT_EQ(b, original);
    std::vector<uint8_t> one{9};
    SafetyUtils::Swap(one);
    EXPECT_EQ(one, std::vector<uint8_t>{9});
}

TEST_F(BytesTest, ScramblerMatchesOpensslWithTheSwap) {
    struct Case {
        std::string password, keyHex, plain;
    };
    // Each password has eight characters, which makes the 16 key bytes AES-128 needs. The one with
    // the umlaut takes nine bytes in UTF-8 but still 16 in UTF-16LE, so it would expose a key
    // built from the wrong encoding. Its plain text is split into two literals because the e after
    // \x9F would otherwise be read as another hex digit.
    const Case cases[] = {
        {"abcdefgh", "61006200630064006500660067006800", "hello world"},
        {"p\xC3\xA4sswort", "7000e4007300730077006f0072007400",
         "Gr\xC3\xBC\xC3\x9F"
         "e aus Kyiv \xD0\x9A\xD0\xB8\xD1\x97\xD0\xB2"},
        {"12345678", "31003200330034003500360037003800", std::string(32, 'x')},  // a whole padding block
        {"12345678", "31003200330034003500360037003800", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password + " / " + c.plain);
        const std::string ours = SafetyUtils::Encrypt(c.plain, c.password);
        EXPECT_EQ(ours, OpensslReference(c.plain, c.keyHex));
        EXPECT_EQ(SafetyUtils::Decrypt(ours, c.password), c.plain);
    }
}

// The two directions fail differently: Encrypt logs and returns an empty string, while Decrypt
// throws, so callers of Decrypt need a handler for bad Base64, a partial block or a wrong
// password.
TEST_F(BytesTest, ScramblerFailures) {
    EXPECT_EQ(SafetyUtils::Encrypt("text", ""), "");
    EXPECT_TRUE(Logged("SafetyUtils.Encrypt: Specified key is not a valid size"));
    logs.clear();
    // Twelve characters make a 24-byte key, which has no matching initialisation vector.
    EXPECT_EQ(SafetyUtils::Encrypt("text", "twelve chars"), "");
    EXPECT_TRUE(Logged("initialization vector"));

    const std::string good = SafetyUtils::Encrypt("secret message", "abcdefgh");
    EXPECT_THROW(SafetyUtils::Decrypt("not base64!", "abcdefgh"), std::runtime_error);
    EXPECT_THROW(SafetyUtils::Decrypt("QUJD", "abcdefgh"), std::runtime_error);  // 3 bytes: not a block
    EXPECT_THROW(SafetyUtils::Decrypt(good, "hgfedcba"), std::runtime_error);
}

TEST_F(BytesTest, GzipRoundTripsWithTheCommandLineTool) {
    const std::string text = "Line one\nZeile zwei \xC3\xA4\xC3\xB6\xC3\xBC\n" + std::string(5000, 'q');
    const auto packed = StringZipExtensions::Compress(text);
    WriteFile(root + "/ours.gz", std::string(packed.begin(), packed.end()));
    EXPECT_EQ(Capture("gzip -dc '" + root + "/ours.gz'"), text);

    // Two members, as `cat a.gz b.gz` makes them, read as one text.
    WriteFile(root + "/a.txt", "first ");
    WriteFile(root + "/b.txt", "second");
    Run("cd '" + root + "' && gzip -c a.txt > ab.gz && gzip -c b.txt >> ab.gz");
    const std::string ab = ReadFile(root + "/ab.gz");
    EXPECT_EQ(StringZipExtensions::DecompressToString(std::vector<uint8_t>(ab.begin(), ab.end())), "first second");

    std::istringstream stream(std::string(10000, 'z'));
    EXPECT_EQ(StringZipExtensions::ReadAllBytes(stream).size(), 10000u);
}

TEST_F(BytesTest, BrokenGzipGivesEmptyTextAndALogLine) {
    auto packed = StringZipExtensions::Compress(std::string(2000, 'a') + "tail");
    auto truncated = std::vector<uint8_t>(packed.begin(), packed.begin() + packed.size() / 2);
    EXPECT_EQ(StringZipExtensions::DecompressToString(truncated), "");
    EXPECT_TRUE(Logged("StringZipExtensions.DecompressToString"));
    packed[packed.size() / 2] ^= 0xFF;
    packed[packed.size() / 2 + 1] ^= 0xFF;
    EXPECT_EQ(SafetyUtils::DecompressBytes(packed, "corrupt"), "");  // header eats the gzip magic
    EXPECT_EQ(StringZipExtensions::DecompressToString({}), "");
    // A trailer whose size field lies is caught by the length check, not trusted for memory.
    auto lying = StringZipExtensions::Compress("short");
    // The last four bytes of a gzip file hold the text length, lowest byte first. Changing the
    // final byte turns 5 into 0xFF000005, over four billion, while the data and its checksum stay
    // intact, so the length check is the one that fails.
    lying[lying.size() - 1] = 0xFF;
    logs.clear();
    EXPECT_EQ(StringZipExtensions::DecompressToString(lying), "");
    EXPECT_TRUE(Logged("incorrect length check"));
    // A small file that inflates far beyond any question file stops at the cap.
    auto bomb = StringZipExtensions::Compress(std::string(StringZipExtensions::kMaxInflatedBytes + 1, 'q'));
    ASSERT_LT(bomb.size(), 64u * 1024);
    EXPECT_EQ(StringZipExtensions::DecompressToString(bomb), "");
    EXPECT_TRUE(Logged("inflates to more than"));
    // The cap is inclusive: one byte more was refused above, and exactly this size must come back
    // in full.
    auto atCap = StringZipExtensions::Compress(std::string(StringZipExtensions::kMaxInflatedBytes, 'q'));
    EXPECT_EQ(StringZipExtensions::DecompressToString(atCap).size(), StringZipExtensions::kMaxInflatedBytes);
}

TEST_F(BytesTest, WebPPicturesFromTheReadOnlyFolder) {
    const std::string pics = dataDir + "/StreamingAssets/Picture";
    std::filesystem::create_directories(pics);
    Run("convert -size 5x3 xc:blue '" + root + "/p.png' && cwebp -quiet '" + root + "/p.png' -o '" + pics +
        "/tower.webp'");
    // GetSprite takes the bare picture name, while isStreamingFileExist wants the path below
    // StreamingAssets with folder and extension.
    auto sprite = WebPResources::GetSprite("tower");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->size(), (Vec2{5, 3}));
    EXPECT_EQ(sprite->pivot, (Vec2{0, 0}));
    EXPECT_TRUE(WebPResources::isStreamingFileExist("Picture/tower.webp"));

    WriteFile(pics + "/broken.webp", "RIFF\x20\0\0\0WEBPVP8 garbage garbage");
    EXPECT_EQ(WebPResources::GetSprite("broken"), nullptr);
    EXPECT_TRUE(Logged("Webp Load Error : VP8_STATUS_"));

    // A file without content counts as absent, the same answer as for a name that was never
    // written.
    WriteFile(pics + "/empty.webp", "");
    EXPECT_FALSE(WebPResources::isStreamingFileExist("Picture/empty.webp"));
    EXPECT_FALSE(WebPResources::isStreamingFileExist("Picture/none.webp"));
    EXPECT_FALSE(WebPResources::isStreamingFileExist("../../etc/passwd"));
    EXPECT_EQ(WebPResources::GetSprite("../../../tower"), nullptr);
}

}  // namespace
}  // namespace qb::test

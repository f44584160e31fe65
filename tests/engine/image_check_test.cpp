// Pictures from outside (the picture host, packed art) are checked before a decoder sees them:
// a cut-off PNG can make the decoder loop for ever, a huge declared size can take gigabytes.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/ImageDecode.h"

namespace fs = std::filesystem;
using namespace qb;

namespace {

using Bytes = std::vector<uint8_t>;

// Makes small real pictures with the command-line tools convert and cwebp, damages their bytes in
// one chosen way and checks that decoding is refused for the expected reason. MakeWithTool appends
// the quoted output path to the command, so a command must end where that path belongs. The PNG
// helpers find a chunk and patch its fields, and the fixture owns the directory the tools write
// to. Tests that damage bytes decode the intact picture first, so a later refusal comes from the
// damage and not from the tool's output.
Bytes MakeWithTool(const std::string& command, const fs::path& out) {
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. If
    // the tool wrote no file, the result is empty.
    EXPECT_EQ(std::system((command + " '" + out.string() + "'").c_str()), 0) << command;
    std::ifstream in(out, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Byte offset of a PNG chunk's length field, or 0.
size_t FindChunk(const Bytes& png, const char* type) {
    // Chunks start after the 8-byte signature. The smallest takes 12 bytes: length, type and CRC,
    // four each.
    for (size_t pos = 8; pos + 12 <= png.size();) {
        uint32_t len =
            uint32_t(png[pos]) << 24 | uint32_t(png[pos + 1]) << 16 | uint32_t(png[pos + 2]) << 8 | png[pos + 3];
        if (std::string(png.begin() + pos + 4, png.begin() + pos + 8) == type) return pos;
        // The length counts the data alone. A header chunk at 8 with 13 data bytes puts the next
        // chunk at 8 + 12 + 13 = 33.
        pos += 12 + len;
    }
    // Cannot be mistaken for a real chunk, since the search starts at 8.
    return 0;
}

void PutBe32(Bytes& b, size_t at, uint32_t v) {
    // Highest byte first: 30000 is 0x7530 and is written as 00 00 75 30.
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (24 - 8 * i));
}

// Rewrites a chunk's CRC after its data was changed, so only the change itself is wrong.
void FixCrc(Bytes& png, size_t chunk) {
    uint32_t len =
        uint32_t(png[chunk]) << 24 | uint32_t(png[chunk + 1]) << 16 | uint32_t(png[chunk + 2]) << 8 | png[chunk + 3];
    // The CRC covers type and data but not the length field. For the header chunk at 8 with 13
    // data bytes, that is the 17 bytes from 12, and the result goes to 29.
    PutBe32(png, chunk + 8 + len, uint32_t(crc32(0, png.data() + chunk + 4, uInt(len + 4))));
}

class ImageCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("qb-imgcheck-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(ImageCheck, DamagedPngsAreRefusedBeforeDecoding) {
    const Bytes good = MakeWithTool("convert -size 4x4 xc:red -background blue", dir / "good.png");
    const size_t bkgd = FindChunk(good, "bKGD");
    ASSERT_GT(bkgd, 0u) << "the tool wrote no bKGD chunk";
    std::string error;
    auto image = DecodeImage(good, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 4);

    // make builds the damaged bytes when its turn comes, and reason is a part of the error text
    // that must appear.
    struct Case {
        const char* name;
        std::function<Bytes()> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        // The file that froze the first question: cut inside its bKGD chunk.
        {"cut inside bKGD", [&] { return Bytes(good.begin(), good.begin() + bkgd + 9); }, "cut off"},
        {"cut between chunks", [&] { return Bytes(good.begin(), good.begin() + bkgd); }, "cut off"},
        {"no IEND", [&] { return Bytes(good.begin(), good.begin() + FindChunk(good, "IEND")); }, "cut off"},
        {"bad CRC",
         [&] {
             Bytes b = good;
             // The first data byte, after four bytes of length and four of type. XOR with a
             // non-zero value is certain to change it, and the stored CRC is left as it was.
             b[bkgd + 8] ^= 0x55;
             return b;
         },
         "bad CRC"},
        {"length past the end",
         [&] {
             Bytes b = good;
             PutBe32(b, bkgd, 0x7FFFFFF0u);
             return b;
         },
         "runs past the end"},
        {"30000 x 30000 declared",
         [&] {
             Bytes b = good;
             // Width sits at 16, after the signature, chunk length and type, and height follows at
             // 20.
             PutBe32(b, 16, 30000);
             PutBe32(b, 20, 30000);
             // Without a matching CRC the file could be refused for its checksum, and the size
             // limit would go untested.
             FixCrc(b, 8);
             return b;
         },
         "more than"},
        {"header not first", [&] { return Bytes(good.begin(), good.begin() + 8); }, "cut off"},
    };
    for (const auto& c : cases) {
        Bytes bytes = c.make();
        // Stops the previous case's reason from satisfying this one.
        error.clear();
        EXPECT_FALSE(DecodeImage(bytes, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        // The decoder must report the structure check's own words, which shows that the refusal
        // came from that check.
        EXPECT_EQ(CheckImageStructure(bytes.data(), bytes.size()), error) << c.name;
    }
}

TEST_F(ImageCheck, DamagedWebPsAreRefusedBeforeDecoding) {
    MakeWithTool("convert -size 6x5 xc:green", dir / "p.png");
    const Bytes good = MakeWithTool("cwebp -quiet '" + (dir / "p.png").string() + "' -o", dir / "p.webp");
    std::string error;
    auto image = DecodeImage(good, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 6);

    // The RIFF header still states the full size, so the file is now seven bytes shorter than it
    // claims.
    Bytes cut(good.begin(), good.end() - 7);
    EXPECT_FALSE(DecodeImage(cut, &error));
    EXPECT_NE(error.find("cut off"), std::string::npos) << error;

    Bytes lying = good;
    // The first chunk's size is little-endian and starts at 16, after the 12-byte RIFF header and
    // the chunk's name. F0 FF makes it at least 65520, while the RIFF size still fits the file.
    lying[16] = 0xF0;  // the first chunk claims more than the file holds
    lying[17] = 0xFF;
    EXPECT_FALSE(DecodeWebP(lying, &error));
    EXPECT_NE(error.find("runs past the end"), std::string::npos) << error;
}

}  // namespace

namespace {

TEST_F(ImageCheck, OnlyPngJpegAndWebPReachADecoderAndJpegSizesAreChecked) {
    const Bytes jpeg = MakeWithTool("convert -size 5x4 xc:red", dir / "p.jpg");
    std::string error;
    auto image = DecodeImage(jpeg, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 5);

    // The frame header's height and width, rewritten to 60000 x 60000.
    Bytes huge = jpeg;
    // Starts after the two-byte start marker and looks for a baseline (C0) or progressive (C2)
    // frame header. The bound keeps every byte patched below inside the file.
    for (size_t i = 2; i + 9 < huge.size(); ++i)
        if (huge[i] == 0xFF && (huge[i + 1] == 0xC0 || huge[i + 1] == 0xC2)) {
            // Both values are stored high byte first, and 0xEA60 is 60000. Height is at 5 and 6
            // from the marker, width at 7 and 8.
            huge[i + 5] = huge[i + 7] = 0xEA;
            huge[i + 6] = huge[i + 8] = 0x60;
            break;
        }
    EXPECT_FALSE(DecodeImage(huge, &error));
    EXPECT_NE(error.find("more than"), std::string::npos) << error;

    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>";
    // Undamaged pictures in other formats, so the refusal has to come from the format alone.
    for (const Bytes& other :
         {MakeWithTool("convert -size 4x4 xc:red", dir / "p.bmp"),
          MakeWithTool("convert -size 4x4 xc:red", dir / "p.gif"), Bytes(svg.begin(), svg.end())}) {
        EXPECT_FALSE(DecodeImage(other, &error));
        EXPECT_NE(error.find("not a PNG, JPEG or WebP"), std::string::npos) << error;
    }
}

}  // namespace

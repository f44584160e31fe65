// qb_pack: what it writes is what the game reads (checked with the system's gzip), and sources
// it cannot pack are refused with the source line.
#include <gtest/gtest.h>

#include <string>

#include "ToolTestUtil.h"

namespace fs = std::filesystem;

namespace {

// Writes small question sources to a temporary directory, runs the packer as a separate process
// and judges it by exit code, output and the file it leaves. The first test follows good records
// through packing and back out with the system's gzip. The second runs once for each BadSource and
// expects a refusal that names the place. Every run has its own directory, so the cases do not
// affect one another.
TEST(QbPack, RoundTripsThroughSystemGzip) {
  qbtest::TempDir dir;
  fs::path src = dir.path() / "en.tsv", src2 = dir.path() / "more.tsv", out = dir.path() / "data" / "en_History";
  qbtest::WriteFile(
      src,
      "# History questions\n"
      "\n"
      "6001\tNONE\tWho painted the Mona Lisa?\tLeonardo da Vinci\tMichelangelo\tRaphael\tTitian\n"
      "   \n"
      "6002\tpic_6002\tКто первым полетел в космос?\tЮрий Гагарин\tГерман Титов\tАлексей Леонов\tНил Армстронг\n"
      "#6003\tNONE\tcommented out\ta\tb\tc\td\n"
      "6004\tNONE\tQuelle année ?\t1789\t1776\t1815\t1492");  // no final LF
  // The first source ends without a line feed, so the packer has to add one, or records 6004 and
  // 6005 would run together on one line.
  qbtest::WriteFile(src2, "6005\tNONE\t¿Dónde?\tAquí\tAllí\tAcá\tAllá\n");

  qbtest::RunResult r = qbtest::Run({QB_PACK_EXE, "--out", out.string(), src.string(), src2.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;

  std::string packed = qbtest::ReadFileOrEmpty(out);
  ASSERT_GE(packed.size(), 8u);
  // The length is given because the literal contains zero bytes. Without it the string would end
  // after the byte 1.
  EXPECT_EQ(packed.substr(0, 8), std::string("QBQZ\x01\x00\x00\x00", 8));

  // tail counts from 1, so +9 drops the 8 header bytes and leaves a plain gzip stream.
  qbtest::RunResult unpacked = qbtest::RunShell("tail -c +9 '" + out.string() + "' | gzip -dc");
  ASSERT_EQ(unpacked.exitCode, 0) << unpacked.output;
  // Records keep the order of the sources on the command line and of the lines within them.
  EXPECT_EQ(unpacked.output,
            "6001\tNONE\tWho painted the Mona Lisa?\tLeonardo da Vinci\tMichelangelo\tRaphael\tTitian\n"
            "6002\tpic_6002\tКто первым полетел в космос?\tЮрий Гагарин\tГерман Титов\tАлексей Леонов\tНил Армстронг\n"
            "6004\tNONE\tQuelle année ?\t1789\t1776\t1815\t1492\n"
            "6005\tNONE\t¿Dónde?\tAquí\tAllí\tAcá\tAllá\n");
}

// The message is joined straight to the path and a colon. It starts with the line number, or with
// a space when the problem concerns the whole file.
struct BadSource {
  const char* name;
  std::string text;
  const char* message;  // expected after "<file>:"
};

// GoogleTest finds this through the type's namespace, so it must stay beside BadSource. Failures
// then show the short name and not the raw text.
void PrintTo(const BadSource& c, std::ostream* os) { *os << c.name; }

class QbPackRefuses : public ::testing::TestWithParam<BadSource> {};

TEST_P(QbPackRefuses, NamesTheSourceLine) {
  qbtest::TempDir dir;
  fs::path src = dir.path() / "de.tsv", out = dir.path() / "de_Sport";
  // Put there before the run, so that the last check proves a removal.
  qbtest::WriteFile(out, "old");
  qbtest::WriteFile(src, GetParam().text);
  qbtest::RunResult r = qbtest::Run({QB_PACK_EXE, "--out", out.string(), src.string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find(src.string() + ":" + GetParam().message), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(out)) << "a refused pack must not leave an old file that looks current";
}

const std::string kGood = "7001\tNONE\tWer?\tA\tB\tC\tD\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, QbPackRefuses,
    ::testing::Values(BadSource{"crlf", kGood + "7002\tNONE\tWo?\tA\tB\tC\tD\r\n", "2: error: CRLF line end"},
                      BadSource{"bom", "\xEF\xBB\xBF" + kGood, "1: error: starts with a byte-order mark"},
                      BadSource{"six_fields", kGood + "7002\tNONE\tWo?\tA\tB\tC\n",
                                "2: error: record has 6 TAB-separated fields"},
                      BadSource{"right_is_wrong", "# c\n7001\tNONE\tWer?\tA\tB\tA\tD\n",
                                "2: error: record right answer equals wrong answer 2"},
                      BadSource{"repeated_id", kGood + kGood, "2: error: question id 7001 appears more than once"},
                      BadSource{"no_records", "# nothing yet\n", " error: no question records"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

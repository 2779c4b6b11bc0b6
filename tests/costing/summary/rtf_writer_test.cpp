#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "costing/summary/rtf_writer.h"
#include "costing/summary/summary_report.h"

namespace qbk::summary {
namespace {

struct EscapeCase {
    const char* text;
    const char* rtf;
};

class RtfEscapeTable : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(RtfEscapeTable, Escapes) { EXPECT_EQ(RtfEscape(GetParam().text), GetParam().rtf); }

// The number in a Unicode escape is a signed 16-bit value, so U+FFE5 is 65509 - 65536 = -27, and
// U+1F600 becomes the surrogates D83D and DE00, written as -10179 and -8704. Broken UTF-8 turns
// into U+FFFD, which is 65533 - 65536 = -3. The space after a tab code ends that control word, so
// a space in the text itself has to appear as a second one.
INSTANTIATE_TEST_SUITE_P(
    Characters, RtfEscapeTable,
    ::testing::Values(
        EscapeCase{"plain text 12.5", "plain text 12.5"},
        EscapeCase{"a\\b", "a\\\\b"},
        EscapeCase{"{x}", "\\{x\\}"},
        EscapeCase{"a\tb", "a\\tab b"},
        EscapeCase{"a\t\t b", "a\\tab \\tab  b"},
        EscapeCase{"a\nb", "a\\par\r\nb"},
        EscapeCase{"a\r\nb", "a\\par\r\nb"},
        EscapeCase{"a\rb", "a\\par\r\nb"},
        EscapeCase{"\n\n", "\\par\r\n\\par\r\n"},
        EscapeCase{"\u00b0C", "\\u176?C"},
        EscapeCase{"m\u00b3/s", "m\\u179?/s"},
        EscapeCase{"\u00a3/kWh", "\\u163?/kWh"},
        EscapeCase{"Caf\u00e9 M\u00fcller", "Caf\\u233? M\\u252?ller"},
        EscapeCase{"\u20ac", "\\u8364?"},
        EscapeCase{"\u4e2d\u6587", "\\u20013?\\u25991?"},
        EscapeCase{"\u0645\u0631\u062d\u0628\u0627", "\\u1605?\\u1585?\\u1581?\\u1576?\\u1575?"},
        EscapeCase{"\uffe5", "\\u-27?"},                       // above 0x7FFF: negative
        EscapeCase{"\U0001F600", "\\u-10179?\\u-8704?"},       // beyond the BMP: a pair
        EscapeCase{"a\x01\x07\x7f" "b", "ab"},                 // control characters dropped
        EscapeCase{"\xff\xc3", "\\u-3?\\u-3?"},                // broken UTF-8
        EscapeCase{"\xc0\xaf", "\\u-3?"},                      // overlong form
        EscapeCase{"?", "?"}));

// The tab stops are paragraph properties of the first paragraph, which every later one keeps.
TEST(RtfDocument, TabStopsInTwipsBeforeTheText) {
    EXPECT_NE(RtfDocument("a\tb\nc", RtfFont{"Arial", 17, true}, {100, 2960}).find("\\pard\\tx100\\tx2960\\plain\\f0\\fs17\\b a\\tab b\\par"),
              std::string::npos);
    EXPECT_NE(RtfDocument("x").find("\\pard\\plain\\f0"), std::string::npos);   // none: the reader's own
    // The summary's file: the report's stops, in points, as twips.
    std::string stops;
    for (const double pt : kSummaryTabStopsPt) stops += "\\tx" + std::to_string(static_cast<int>(pt * 20 + 0.5));
    EXPECT_NE(SummaryRtf("x").find("\\pard" + stops + "\\plain"), std::string::npos);
    EXPECT_EQ(stops, "\\tx1520\\tx1640\\tx2960");
}

TEST(RtfDocument, OneFontBoldAndClosed) {
    const std::string doc = RtfDocument("x", RtfFont{"Arial", 17, true});
    EXPECT_EQ(doc.rfind("{\\rtf1\\ansi", 0), 0u);
    EXPECT_NE(doc.find("{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"), std::string::npos);
    EXPECT_NE(doc.find("\\f0\\fs17\\b x\\par\r\n}"), std::string::npos);
    EXPECT_EQ(doc.back(), '}');
    // The text x has no braces of its own, so equal counts mean that the groups opened are also
    // closed.
    EXPECT_EQ(std::count(doc.begin(), doc.end(), '{'), std::count(doc.begin(), doc.end(), '}'));
    // SummaryRtf adds a line end after the closing brace, where RtfDocument stops at the brace.
    const std::string file = SummaryRtf("x");
    EXPECT_EQ(file.substr(file.size() - 3), "}\r\n");
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The saved summary opened by a real word processor: every line, with °, ³, £ and the comment's
// characters intact.
TEST(RtfDocument, LibreOfficeReadsTheSavedSummary) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "no soffice";
    namespace fs = std::filesystem;
    // The process number keeps test runs going on at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("qbk-summary-rtf-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string report =
        "QBK VANTA SELECTION/RATING SUMMARY\n"
        "Dry Bulb:       \t\t-2.7\t\u00b0C\n"
        "Supply Air Vol: \t\t2.0\tm\u00b3/s\n"
        "Ex-Works Price:\t\t5000\t\u00a3\n"
        "Braces {and} back\\slash\t\t\t\n"
        "Comment: Caf\u00e9 \u4e2d\u6587 \u20ac \U0001F600";
    {
        // The inner block closes the stream, so the file is complete before soffice opens it;
        // binary mode keeps its line ends as written.
        std::ofstream out(dir / "summary.rtf", std::ios::binary);
        out << SummaryRtf(report);
    }
    // A separate profile keeps the conversion apart from the user's own LibreOffice settings and
    // from an instance already running. Changing directory first makes summary.txt land beside its
    // input.
    const std::string cmd = "cd '" + dir.string() +
                            "' && soffice --headless -env:UserInstallation=file://" + (dir / "lo-profile").string() +
                            " --convert-to 'txt:Text (encoded):UTF8' summary.rtf >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string text = ReadFile(dir / "summary.txt");
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);   // byte order mark
    std::string lines;
    for (char c : text)
        if (c != '\r') lines += c;
    while (!lines.empty() && lines.back() == '\n') lines.pop_back();
    EXPECT_EQ(lines, report);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace qbk::summary

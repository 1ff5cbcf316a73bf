/*
 * Pins down the XML form of a level: the exact text written, what the reader accepts, skips or
 * refuses, and how files are replaced on disk. Most tests work on text alone, passing records
 * through levelXmlText and readLevelXml and comparing them bit for bit with expectSameRecords.
 * Refusals go through errorOf, which hands back the message so that the place and the reason in it
 * can be checked. The tests on LevelFileOnDisk repeat the trip through real files and count the
 * folder's entries to catch leftovers.
 */
#include "game/levels/level_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace game {
namespace {

using korvalen::test::readFile;
using korvalen::test::TempFolder;
using ::testing::HasSubstr;

// Writer output is compared against this text character for character. The reader does not depend
// on it: the hand-written inputs below leave out the declaration and the xsi and xsd namespaces.
constexpr const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<BolumXML xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n";

constexpr float kInf = std::numeric_limits<float>::infinity();

// Comparing bits tells 0 from -0, which == treats as equal, and lets a NaN match itself, which ==
// does not.
std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

// Equal strings and bit-identical floats.
void expectSameRecord(const NesneVerileri& expected, const NesneVerileri& actual) {
  // An absent string and an empty one count as different here, which the tests on absent strings
  // rely on.
  EXPECT_EQ(expected.isim, actual.isim);
  EXPECT_EQ(expected.ebeveyn, actual.ebeveyn);
  // The list has to name each float of the record by hand. A float added to NesneVerileri but not
  // here could be lost on the way through a file without a test failing.
  const float NesneVerileri::*fields[] = {&NesneVerileri::pozX,   &NesneVerileri::pozY,   &NesneVerileri::pozZ,
                                          &NesneVerileri::rotX,   &NesneVerileri::rotY,   &NesneVerileri::rotZ,
                                          &NesneVerileri::SkalaX, &NesneVerileri::SkalaY, &NesneVerileri::SkalaZ};
  for (const auto field : fields) EXPECT_EQ(bitsOf(expected.*field), bitsOf(actual.*field));
}

void expectSameRecords(const std::vector<NesneVerileri>& expected, const std::vector<NesneVerileri>& actual) {
  // The assertion keeps the loop from indexing past the shorter list. It leaves this helper only;
  // the calling test goes on.
  ASSERT_EQ(expected.size(), actual.size());
  for (std::size_t i = 0; i < expected.size(); ++i) expectSameRecord(expected[i], actual[i]);
}

// Gives the message with which the reader refuses the text. Accepted text is recorded as a failure
// and yields an empty string, so a caller's HasSubstr check fails as well. An exception of another
// type passes through.
std::string errorOf(std::string_view text, std::string_view source = "Bolum7") {
  try {
    readLevelXml(text, source);
  } catch (const LevelFormatError& error) {
    return error.what();
  }
  ADD_FAILURE() << "accepted: " << text;
  return {};
}

// The numbers are picked for their text: a plain fraction, a negative whole number, 0.1 which
// binary cannot hold exactly, an eight-digit value, one small and one large enough for an
// exponent, and a negative zero.
const NesneVerileri kKutu{.isim = "Kutu",
                          .ebeveyn = "Zeminler",
                          .pozX = 12.5f,
                          .pozY = -3.0f,
                          .pozZ = 0.1f,
                          .rotX = 0.0f,
                          .rotY = 359.99997f,
                          .rotZ = 1e-5f,
                          .SkalaX = 1.0f,
                          .SkalaY = 3.4e38f,
                          .SkalaZ = -0.0f};

TEST(LevelFile, EmptyListIsRootAndEmptyListElementOnly) {
  const std::string text = levelXmlText(std::span<const NesneVerileri>{});
  EXPECT_EQ(text, std::string(kHeader) + "  <BolumNesneleri />\n</BolumXML>\n");
  EXPECT_TRUE(readLevelXml(text, "empty").bolumNesneleriListesi.empty());
}

TEST(LevelFile, WritesTheExactLayout) {
  // Without a name and a parent both the attribute and the Ebeveyn element must be missing, while
  // the seven floats not set here are still written as 0.
  const NesneVerileri bare{.pozX = -kInf, .SkalaX = std::numeric_limits<float>::quiet_NaN()};
  const std::vector<NesneVerileri> records{kKutu, bare};
  EXPECT_EQ(levelXmlText(records), std::string(kHeader) +
                                       "  <BolumNesneleri>\n"
                                       "    <BolumNesnesi Isim=\"Kutu\">\n"
                                       "      <Ebeveyn>Zeminler</Ebeveyn>\n"
                                       "      <PozX>12.5</PozX>\n"
                                       "      <PozY>-3</PozY>\n"
                                       "      <PozZ>0.1</PozZ>\n"
                                       "      <RotX>0</RotX>\n"
                                       "      <RotY>359.99997</RotY>\n"
                                       "      <RotZ>1E-05</RotZ>\n"
                                       "      <SkalaX>1</SkalaX>\n"
                                       "      <SkalaY>3.4E+38</SkalaY>\n"
                                       "      <SkalaZ>-0</SkalaZ>\n"
                                       "    </BolumNesnesi>\n"
                                       "    <BolumNesnesi>\n"
                                       "      <PozX>-INF</PozX>\n"
                                       "      <PozY>0</PozY>\n"
                                       "      <PozZ>0</PozZ>\n"
                                       "      <RotX>0</RotX>\n"
                                       "      <RotY>0</RotY>\n"
                                       "      <RotZ>0</RotZ>\n"
                                       "      <SkalaX>NaN</SkalaX>\n"
                                       "      <SkalaY>0</SkalaY>\n"
                                       "      <SkalaZ>0</SkalaZ>\n"
                                       "    </BolumNesnesi>\n"
                                       "  </BolumNesneleri>\n"
                                       "</BolumXML>\n");
}

TEST(LevelFile, RecordsReadBackAsWritten) {
  // -1e-45f rounds to the smallest negative denormal and 1234567 needs seven digits, so a writer
  // that cut precision or flushed tiny values to zero would be caught. The empty record checks
  // that defaults come back as defaults.
  const std::vector<NesneVerileri> records{
      kKutu,
      {.isim = "Bitis", .ebeveyn = "Platformlar", .pozX = 1234567.0f, .pozY = -1e-45f, .rotZ = kInf},
      {},
  };
  expectSameRecords(records, readLevelXml(levelXmlText(records), "round trip").bolumNesneleriListesi);

  // The same list through the shared list's form, which refers to records held elsewhere.
  const std::vector<const NesneVerileri*> references{&records[0], &records[1], &records[2]};
  EXPECT_EQ(levelXmlText(references), levelXmlText(records));
}

TEST(LevelFile, AbsentStringsAreLeftOutAndStayAbsent) {
  const std::vector<NesneVerileri> records{
      {.isim = "Kutu"},             // no parent
      {.ebeveyn = "Zeminler"},      // no name
      {.isim = "", .ebeveyn = ""},  // both present, both empty
  };
  const std::string text = levelXmlText(records);
  // PozX follows the opening tag directly, which proves that no empty Ebeveyn stands in for the
  // absent parent.
  EXPECT_THAT(text, HasSubstr("<BolumNesnesi Isim=\"Kutu\">\n      <PozX>"));
  EXPECT_THAT(text, HasSubstr("<BolumNesnesi>\n      <Ebeveyn>Zeminler</Ebeveyn>"));
  // Present but empty must look different from absent, or the reader could not restore the
  // difference.
  EXPECT_THAT(text, HasSubstr("<BolumNesnesi Isim=\"\">\n      <Ebeveyn />"));
  expectSameRecords(records, readLevelXml(text, "absent").bolumNesneleriListesi);
}

TEST(LevelFile, TextIsEscapedAndSurvivesUnchanged) {
  const std::vector<NesneVerileri> records{
      {.isim = "Kutu \"A\" & <B>'s\tyeni\nsatır\r", .ebeveyn = "Zemin <1> & \"2\"\r\n'3' ]]>"},
      {.isim = "Şef Bıçak Çukur İğ", .ebeveyn = "  "},
  };
  const std::string text = levelXmlText(records);
  // Tab and line feed are written as references because an XML parser turns the raw characters
  // into spaces inside an attribute. The apostrophe and > may stand as they are there. In element
  // text the needs differ: quotes and line feeds stay raw, but > is escaped, since the sequence
  // ]]> is not allowed in text.
  EXPECT_THAT(text, HasSubstr("Isim=\"Kutu &quot;A&quot; &amp; &lt;B>'s&#09;yeni&#10;satır&#13;\""));
  // A raw carriage return would read back as a line feed.
  EXPECT_THAT(text, HasSubstr("<Ebeveyn>Zemin &lt;1&gt; &amp; \"2\"&#13;\n'3' ]]&gt;</Ebeveyn>"));
  EXPECT_THAT(text, HasSubstr("Isim=\"Şef Bıçak Çukur İğ\""));  // UTF-8 as it stands
  EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0), std::string::npos);  // no byte-order mark
  expectSameRecords(records, readLevelXml(text, "escaping").bolumNesneleriListesi);
}

TEST(LevelFile, MissingElementsLeaveZeroAndUnknownOnesAreSkippedWithANote) {
  // Collecting notes is optional; the other readers in these tests mostly leave the argument out.
  LevelReadNotes notes;
  // The notes count lines of this text from 1. A skipped element is reported at its own line, such
  // as 6 for Hiz, while missing numbers are reported at the line where their record opens, 4 for
  // Zombi.
  const auto kapsul = readLevelXml(
      "<BolumXML>\n"
      "  <Surum>2</Surum>\n"
      "  <BolumNesneleri renk=\"mavi\">\n"
      "    <BolumNesnesi Isim=\"Zombi\" Can=\"3\">\n"
      "      <PozY> 4.25 </PozY>\n"
      "      <Hiz>fast</Hiz>\n"
      "      <RotY>-INF</RotY>\n"
      "    </BolumNesnesi>\n"
      "    <Yorum>not a record</Yorum>\n"
      "    <!-- comment -->\n"
      "    <BolumNesnesi/>\n"
      "    <BolumNesnesi xmlns=\"urn:baska\" Isim=\"Yabanci\"/>\n"
      "    <BolumNesnesi Isim=\"Kutu\" xmlns:k=\"urn:k\">\n"
      "      <k:PozX>bad</k:PozX>\n"
      "      <PozZ xmlns=\"urn:baska\">bad</PozZ>\n"
      "      <SkalaZ xmlns=\"\">2</SkalaZ>\n"
      "    </BolumNesnesi>\n"
      "  </BolumNesneleri>\n"
      "</BolumXML>\n",
      "Bolum7.xml", &notes);
  // Four elements are called BolumNesnesi, but the one in a foreign namespace is neither read nor
  // counted, so Kutu is record 3. Its two "bad" numbers are foreign too and are skipped without
  // being parsed, whereas xmlns="" means no namespace and SkalaZ is read as 2.
  expectSameRecords({{.isim = "Zombi", .pozY = 4.25f, .rotY = -kInf}, {}, {.isim = "Kutu", .SkalaZ = 2.0f}},
                    kapsul.bolumNesneleriListesi);
  // Searches for a part of a note in whatever order the notes came. Notes beyond the expected ones
  // do not fail the test.
  const auto noted = [&](std::string_view text) {
    return std::ranges::any_of(notes, [&](const std::string& n) { return n.find(text) != std::string::npos; });
  };
  for (const char* expected :
       {"Bolum7.xml:2: element <Surum> skipped", "Bolum7.xml:4: BolumNesnesi 1 (\"Zombi\"): attribute \"Can\" skipped",
        "Bolum7.xml:6: BolumNesnesi 1 (\"Zombi\"): element <Hiz> skipped",
        "Bolum7.xml:4: BolumNesnesi 1 (\"Zombi\"): no <PozX>, <PozZ>, <RotX>, <RotZ>, <SkalaX>, <SkalaY>, <SkalaZ>, "
        "read as 0",
        "Bolum7.xml:9: element <Yorum> skipped", "Bolum7.xml:11: BolumNesnesi 2: no <PozX>,",
        "Bolum7.xml:12: element <BolumNesnesi> skipped", "element <k:PozX> skipped",
        "BolumNesnesi 3 (\"Kutu\"): element <PozZ> skipped"})
    EXPECT_TRUE(noted(expected)) << expected << "\n" << testing::PrintToString(notes);
  // The text runs on to "read as 0", so a SkalaZ wrongly listed after SkalaY would break the
  // match.
  EXPECT_TRUE(noted("(\"Kutu\"): no <PozX>, <PozY>, <PozZ>, <RotX>, <RotY>, <RotZ>, <SkalaX>, <SkalaY>, read as 0"))
      << "what is there is not noted";
}

// The values a standard XML serializer reads from markup that is not plain text.
struct ValueMarkup {
  const char* name;
  const char* inside;   // the children of one record
  const char* refusal;  // nullptr: read, and the record equals `read`
  // Stays {} in refused cases, where the test returns before comparing it.
  NesneVerileri read;
};

// GoogleTest finds this through argument-dependent lookup and prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const ValueMarkup& c, std::ostream* os) { *os << c.name; }

class RecordValue : public ::testing::TestWithParam<ValueMarkup> {};

TEST_P(RecordValue, ReadsAsTheStandardSerializerDoes) {
  const auto& c = GetParam();
  // The wrapper names the record, so an expected record has to carry isim "Kutu" too.
  const std::string text = fmt::format(
      "<BolumXML><BolumNesneleri><BolumNesnesi Isim=\"Kutu\">{}</BolumNesnesi></BolumNesneleri></BolumXML>", c.inside);
  if (c.refusal) {
    EXPECT_THAT(errorOf(text), HasSubstr(c.refusal));
    return;
  }
  LevelReadNotes notes;
  const auto records = readLevelXml(text, "Bolum7", &notes).bolumNesneleriListesi;
  ASSERT_EQ(records.size(), 1u);
  expectSameRecord(c.read, records[0]);
}

// A number cut by a comment is refused instead of being read as 2 or 20, while plain text and
// CDATA join: 1, 2 and .5 give 12.5. Of repeated elements the first counts, even with another
// element between, and the later text is not parsed, so "bad" does no harm. Raw CR LF and lone CR
// become one line feed, but a carriage return written as a reference stays. The name of a case
// becomes part of the test name, so it may hold letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Markup, RecordValue,
    ::testing::Values(
        ValueMarkup{
            "CommentInsideANumber", "<PozX>2<!--x-->0</PozX>", "PozX of BolumNesnesi 1 (\"Kutu\") holds a comment", {}},
        ValueMarkup{"InstructionInsideANumber", "<PozX>2<?x y?>0</PozX>", "holds a processing instruction", {}},
        ValueMarkup{"ElementInsideANumber", "<PozX>2<b>0</b></PozX>", "holds an element", {}},
        ValueMarkup{
            "CommentInsideTheParent", "<Ebeveyn>Platform<!--x-->lar</Ebeveyn>", "Ebeveyn of BolumNesnesi 1", {}},
        ValueMarkup{"TextAndCdataJoin", "<PozX>1<![CDATA[2]]>.5</PozX>", nullptr, {.isim = "Kutu", .pozX = 12.5f}},
        ValueMarkup{"TheFirstNumberCounts",
                    "<PozX>1</PozX><PozY>3</PozY><PozX>2</PozX>",
                    nullptr,
                    {.isim = "Kutu", .pozX = 1, .pozY = 3}},
        ValueMarkup{"ALaterCopyIsNotRead", "<PozX>1</PozX><PozX>bad</PozX>", nullptr, {.isim = "Kutu", .pozX = 1}},
        ValueMarkup{"TheFirstParentCounts",
                    "<Ebeveyn>A</Ebeveyn><Ebeveyn>B</Ebeveyn>",
                    nullptr,
                    {.isim = "Kutu", .ebeveyn = "A"}},
        ValueMarkup{"RawLineEndsReadAsLineFeeds",
                    "<Ebeveyn>A\r\nB\rC</Ebeveyn>",
                    nullptr,
                    {.isim = "Kutu", .ebeveyn = "A\nB\nC"}},
        ValueMarkup{"ReferencedCarriageReturnsStay",
                    "<Ebeveyn>A&#13;\nB</Ebeveyn>",
                    nullptr,
                    {.isim = "Kutu", .ebeveyn = "A\r\nB"}},
        ValueMarkup{"ControlCharacterInTheParent", "<Ebeveyn>A&#1;B</Ebeveyn>", "control character U+0001", {}},
        ValueMarkup{"RawControlCharacterInTheParent", "<Ebeveyn>A\x1f</Ebeveyn>", "control character U+001F", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelFile, ANameWithAControlCharacterIsNeitherWrittenNorRead) {
  try {
    // A hex escape takes in as many hex digits as follow, so the letter after \x01 must not be one
    // of a to f; t ends it. Records are counted from 1 in the message, so the second one is
    // BolumNesnesi 2.
    levelXmlText(std::vector<NesneVerileri>{{.isim = "Kutu"}, {.isim = "Ku\x01tu", .ebeveyn = "Zemin"}});
    FAIL() << "wrote a name XML 1.0 cannot hold";
  } catch (const LevelFormatError& error) {
    EXPECT_THAT(error.what(), HasSubstr("BolumNesnesi 2"));
    EXPECT_THAT(error.what(), HasSubstr("U+0001"));
  }
  EXPECT_THROW(levelXmlText(std::vector<NesneVerileri>{{.ebeveyn = std::string("Ze\x1bmin")}}), LevelFormatError);
  // The reader must refuse the character even when it comes as a reference, which holds no raw
  // control byte in the text.
  EXPECT_THAT(errorOf("<BolumXML><BolumNesneleri><BolumNesnesi Isim=\"a&#2;\"/></BolumNesneleri></BolumXML>"),
              HasSubstr("the name of BolumNesnesi 1 holds control character U+0002"));
}

// A right root without a list is an empty level, not an error; a wrong root is refused in the next
// test.
TEST(LevelFile, FileWithoutListReadsAsEmpty) {
  EXPECT_TRUE(readLevelXml("<?xml version=\"1.0\"?><BolumXML/>", "bare").bolumNesneleriListesi.empty());
}

TEST(LevelFile, RefusesAnythingButALevel) {
  // The first four are well-formed with a wrong root: another name, other letter case, and the
  // right name inside a namespace, by default or by prefix. The rest are no complete XML document:
  // empty, without markup, with an unclosed list, or without a root.
  const char* const cases[] = {
      "<Bolum><BolumNesneleri/></Bolum>",
      "<bolumxml/>",
      "<BolumXML xmlns=\"urn:korvalen\"><BolumNesneleri/></BolumXML>",
      "<k:BolumXML xmlns:k=\"urn:korvalen\"/>",
      "",
      "Bolum7",
      "<BolumXML><BolumNesneleri></BolumXML>",
      "<?xml version=\"1.0\"?>\n<!-- only a comment -->\n",
  };
  for (const char* text : cases) {
    const std::string message = errorOf(text, "BolumlerXML/Bolum7");
    EXPECT_THAT(message, HasSubstr("BolumlerXML/Bolum7")) << text;
    EXPECT_THAT(message, HasSubstr("not a level file")) << text;
  }
  // Beyond the common wording, the message quotes what was found, either the root's name or its
  // namespace.
  EXPECT_THAT(errorOf("<Bolum/>"), HasSubstr("\"Bolum\""));
  EXPECT_THAT(errorOf("<BolumXML xmlns=\"urn:korvalen\"/>"), HasSubstr("urn:korvalen"));
}

// A bad number names where it is instead of placing the object at 0.
TEST(LevelFile, BadNumberIsAnErrorNamingTheElement) {
  // One case each for a decimal comma, no text, no digits and a value beyond the largest float,
  // about 3.4e38.
  for (const std::string bad : {"1,5", "", "abc", "1e39"}) {
    const std::string message = errorOf(
        "<BolumXML>\n"
        "  <BolumNesneleri>\n"
        "    <BolumNesnesi Isim=\"Kutu\"><PozX>1</PozX></BolumNesnesi>\n"
        "    <BolumNesnesi Isim=\"Zemin\">\n"
        "      <PozX>1</PozX><SkalaY>" +
            bad +
            "</SkalaY>\n"
            "    </BolumNesnesi>\n"
            "  </BolumNesneleri>\n"
            "</BolumXML>\n",
        "Bolum7.xml");
    EXPECT_THAT(message, HasSubstr("Bolum7.xml:5:")) << bad;
    EXPECT_THAT(message, HasSubstr("SkalaY of BolumNesnesi 2 (\"Zemin\")")) << bad;
    EXPECT_THAT(message, HasSubstr('"' + bad + "\" is not a number")) << bad;
  }
  // An element that is present but empty is an error, unlike a missing one, which reads as 0. For
  // a record without a name the message leaves out the part in brackets.
  EXPECT_THAT(errorOf("<BolumXML><BolumNesneleri><BolumNesnesi><RotX/></BolumNesnesi></BolumNesneleri></BolumXML>"),
              HasSubstr("RotX of BolumNesnesi 1: \"\""));
}

// Each test gets a folder of its own, so counting its entries sees nothing but the files of that
// test.
class LevelFileOnDisk : public ::testing::Test {
 protected:
  TempFolder folder;
};

TEST_F(LevelFileOnDisk, WrittenFileHoldsTheTextAndReadsBack) {
  const std::vector<NesneVerileri> records{kKutu, {.isim = "Bitis"}};
  const auto path = folder / "Bolum7.xml";
  writeLevelFile(path, records);
  EXPECT_EQ(readFile(path), levelXmlText(records));
  expectSameRecords(records, readLevelFile(path).bolumNesneleriListesi);
}

TEST_F(LevelFileOnDisk, WritingReplacesTheOldFileWholly) {
  const auto path = folder / "Bolum7.xml";
  // The long file comes first: if the short text were written over its start, the old tail would
  // remain and the comparison would fail.
  const std::vector<NesneVerileri> many(50, kKutu);
  writeLevelFile(path, many);
  writeLevelFile(path, std::span<const NesneVerileri>{});
  EXPECT_EQ(readFile(path), levelXmlText(std::span<const NesneVerileri>{}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);  // no leftovers
}

// A link planted where the temporary file could be guessed is neither followed nor replaced.
TEST_F(LevelFileOnDisk, WritingGoesThroughNoPlantedLink) {
  const auto path = folder / "Bolum7.xml";
  const auto victim = folder / "victim.txt";
  // The unnamed stream closes at the end of the statement, so "keep" has reached the file before
  // the write under test begins.
  std::ofstream(victim) << "keep";
  std::filesystem::create_symlink(victim, folder / "Bolum7.xml.tmp");
  writeLevelFile(path, std::vector<NesneVerileri>{kKutu});
  EXPECT_EQ(readFile(victim), "keep");
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "Bolum7.xml.tmp"));
  EXPECT_EQ(readFile(path), levelXmlText(std::vector<NesneVerileri>{kKutu}));
  // The three are the level, the victim and the link; the iterator counts the link itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 3) << "no temporary file left";
}

TEST_F(LevelFileOnDisk, FailedWriteSaysWhereAndLeavesNothingBehind) {
  // The folder "yok" is not created on the way either: the last count in this test finds the
  // blocking folder alone.
  const auto missing = folder / "yok" / "Bolum7.xml";
  try {
    writeLevelFile(missing, std::vector<NesneVerileri>{kKutu});
    FAIL() << "wrote into a missing folder";
  } catch (const LevelFormatError& error) {
    EXPECT_THAT(error.what(), HasSubstr(missing.string()));
  }

  // A folder in the way of the name: the new text cannot take its place.
  const auto blocked = folder / "Bolum8.xml";
  std::filesystem::create_directory(blocked);
  EXPECT_THROW(writeLevelFile(blocked, std::vector<NesneVerileri>{kKutu}), LevelFormatError);
  EXPECT_TRUE(std::filesystem::is_directory(blocked));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST_F(LevelFileOnDisk, UnreadableFilesAreErrorsNamingThem) {
  const auto missing = folder / "Bolum99.xml";
  // The inner handler checks the message and throws the same exception on, because EXPECT_THROW
  // needs to see it leave the statement.
  EXPECT_THROW(
      try { readLevelFile(missing); } catch (const LevelFormatError& error) {
        EXPECT_THAT(error.what(), HasSubstr(missing.string()));
        throw;
      },
      LevelFormatError);

  const auto notLevel = folder / "Bolum5.xml";
  std::ofstream(notLevel) << "<Sahne/>";
  EXPECT_THROW(
      try { readLevelFile(notLevel); } catch (const LevelFormatError& error) {
        EXPECT_THAT(error.what(), HasSubstr(notLevel.string()));
        throw;
      },
      LevelFormatError);

  // Opening a folder may succeed on some systems and fail only at the read, so this has to end as
  // the same error type.
  EXPECT_THROW(readLevelFile(folder.path()), LevelFormatError);  // a folder, not a file
}

}  // namespace
}  // namespace game

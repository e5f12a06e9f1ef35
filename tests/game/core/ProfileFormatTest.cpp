/*
 * Checks the text form of a profile in both directions: SerializeProfile turns a ProfileTable into
 * records, and ParseProfile turns text back into a table plus a damaged flag. Records are parted
 * by " ; ", and key, value and type name by " : ". The tests feed in hand-written texts, tables
 * built with Set and random bytes, then look at the table, the flag and the log. The fixture keeps
 * log capture on around each test, so a test can also require silence.
 */
#include "game/core/ProfileFormat.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/core/log.h"

namespace game {
namespace {

bool LoggedAt(engine::LogLevel level, std::string_view text) {
  for (const auto& line : engine::Log::Captured())
    if (line.level == level && line.text.find(text) != std::string::npos) return true;
  return false;
}

class ProfileFormat : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::StartCapture(); }
  void TearDown() override { engine::Log::StopCapture(); }
};

TEST_F(ProfileFormat, WritesRecordsInTheDocumentedShape) {
  ProfileTable t;
  t.Set("totalCoins", 500);
  t.Set("isSound", true);
  // Records come out in the order they were set, not sorted by key: totalCoins stays ahead of
  // isSound.
  EXPECT_EQ(SerializeProfile(t), "totalCoins : 500 : System.Int32 ; isSound : True : System.Boolean");

  ProfileTable more;
  more.Set("tutorialLevel", -1);
  more.Set("off", false);
  more.Set("ratio", 1.5f);
  // The std::string is spelled out to keep this a text: a bare literal is a pointer, and a pointer
  // can convert to bool. The ':' and ';' inside the value each gain a backslash.
  more.Set("name", std::string("a:b;c"));
  EXPECT_EQ(SerializeProfile(more),
            "tutorialLevel : -1 : System.Int32 ; off : False : System.Boolean ; ratio : 1.5 : System.Single"
            " ; name : a\\:b\\;c : System.String");
  EXPECT_EQ(SerializeProfile(ProfileTable{}), "");
}

TEST_F(ProfileFormat, KeysAndValuesWithSeparatorCharactersSurviveARoundTrip) {
  // Keys the game writes never start or end with a blank (those are dropped on reading); text
  // values may, and keep them.
  const std::string awkward[] = {
      "a:b", "a;b", "a : b", "a ; b", ":", ";", "\\:", "\\;", "x\\", "\\", ";:", ":;", "a\\\\:b", "", "k :", "; k",
  };
  const std::string blankEdged[] = {" : ", " ; ", " lead", "trail ", "\ttab\r\n", " "};
  ProfileTable t;
  // Each string serves as key and, doubled around a bar, as value. "x\" gives the value x\|x\,
  // whose last backslash stands right before the separator and must not be taken as escaping it.
  for (const auto& s : awkward) t.Set(s, std::string(s) + "|" + s);
  // The v on both sides puts the blanks inside the key, where they survive, while the value has
  // them at its very edges.
  for (const auto& s : blankEdged) t.Set("v" + s + "v", s);
  // The lowest 32-bit integer is built by subtraction because 2147483648 does not fit an int, so
  // negating that literal would give a wider type.
  t.Set("neg", -2147483647 - 1);
  t.Set("max", 2147483647);

  const std::string text = SerializeProfile(t);
  ParsedProfile back = ParseProfile(text);
  EXPECT_FALSE(back.damaged);
  ASSERT_EQ(back.table.size(), t.size());
  for (const auto& s : awkward) {
    const ProfileValue* v = back.table.Find(s);
    ASSERT_NE(v, nullptr) << "key [" << s << "]";
    EXPECT_EQ(std::get<std::string>(*v), s + "|" + s) << "key [" << s << "]";
  }
  for (const auto& s : blankEdged) {
    const ProfileValue* v = back.table.Find("v" + s + "v");
    ASSERT_NE(v, nullptr) << "value [" << s << "]";
    EXPECT_EQ(std::get<std::string>(*v), s);
  }
  EXPECT_EQ(std::get<std::int32_t>(*back.table.Find("neg")), -2147483647 - 1);
  EXPECT_EQ(std::get<std::int32_t>(*back.table.Find("max")), 2147483647);
  // Writing the parsed table again must give the same bytes, which also covers the record order
  // that the lookups above leave unchecked.
  EXPECT_EQ(SerializeProfile(back.table), text);
}

TEST_F(ProfileFormat, BlanksAnEditorLeavesAroundFieldsAreNotPartOfThem) {
  struct Case {
    const char* name;
    const char* text;
  };
  // Each text holds a = -1 (integer), b = true (boolean) and s = " my name " (text).
  const Case cases[] = {
      {"trailing newline", "a : -1 : System.Int32 ; b : True : System.Boolean ; s :  my name  : System.String\n"},
      {"trailing CR LF", "a : -1 : System.Int32 ; s :  my name  : System.String ; b : True : System.Boolean\r\n"},
      {"several trailing line breaks",
       "a : -1 : System.Int32 ; b : True : System.Boolean ; s :  my name  : System.String\n\n\r\n"},
      {"one record a line", "a : -1 : System.Int32 ; \nb : True : System.Boolean ; \r\ns :  my name  : System.String"},
      {"tabs and spaces around keys and types",
       "\t a\t : -1 : \tSystem.Int32  ;  b  : True : System.Boolean\t ; \ts :  my name  : System.String \t"},
      {"blanks around numbers and booleans",
       "a :  \t-1\r\n  : System.Int32 ; b : \ttrue \n : System.Boolean ; s :  my name  : System.String"},
      {"leading line break", "\na : -1 : System.Int32 ; b : True : System.Boolean ; s :  my name  : System.String"},
  };
  for (const auto& c : cases) {
    engine::Log::StartCapture();
    ParsedProfile p = ParseProfile(c.text);
    EXPECT_FALSE(p.damaged) << c.name;
    ASSERT_EQ(p.table.size(), 3u) << c.name;
    // Find returns null for an absent key, and the lines below dereference its result, so presence
    // is asserted first.
    ASSERT_TRUE(p.table.Contains("a") && p.table.Contains("b") && p.table.Contains("s")) << c.name;
    EXPECT_EQ(std::get<std::int32_t>(*p.table.Find("a")), -1) << c.name;
    EXPECT_EQ(std::get<bool>(*p.table.Find("b")), true) << c.name;
    EXPECT_EQ(std::get<std::string>(*p.table.Find("s")), " my name ") << c.name;
    EXPECT_TRUE(engine::Log::Captured().empty()) << c.name;
  }
  // A text value keeps line breaks inside the file; only the file's own trailing ones go.
  ParsedProfile inner = ParseProfile("s : two\nlines\n : System.String ; a : 1 : System.Int32\n");
  EXPECT_EQ(std::get<std::string>(*inner.table.Find("s")), "two\nlines\n");
  EXPECT_TRUE(ParseProfile("\r\n").table.empty());
}

TEST_F(ProfileFormat, ReadsEveryTypeNameAndBooleansInAnyCase) {
  ParsedProfile p = ParseProfile(
      "a : -1 : System.Int32 ; b : tRuE : System.Boolean ; c : FALSE : System.Boolean ; d : 2.25 : System.Single"
      " ; e : hello world : System.String ; f :  : System.String");
  EXPECT_FALSE(p.damaged);
  EXPECT_EQ(std::get<std::int32_t>(*p.table.Find("a")), -1);
  EXPECT_EQ(std::get<bool>(*p.table.Find("b")), true);
  EXPECT_EQ(std::get<bool>(*p.table.Find("c")), false);
  EXPECT_FLOAT_EQ(std::get<float>(*p.table.Find("d")), 2.25f);
  EXPECT_EQ(std::get<std::string>(*p.table.Find("e")), "hello world");
  EXPECT_EQ(std::get<std::string>(*p.table.Find("f")), "");
}

// No text means no records at all. A text ending in a separator differs: the empty stretch after
// it counts as a record with one element and is reported.
TEST_F(ProfileFormat, AnEmptyFileIsAnEmptyTableWithoutComplaint) {
  ParsedProfile p = ParseProfile("");
  EXPECT_TRUE(p.table.empty());
  EXPECT_FALSE(p.damaged);
  EXPECT_TRUE(engine::Log::Captured().empty());
}

// One input for the damage test. The size of kept is also the exact number of records expected, so
// an empty list means an empty table.
struct DamagedCase {
  const char* name;
  const char* text;
  std::vector<std::pair<const char*, std::int32_t>> kept;  // integer records that survive
  engine::LogLevel level;
  const char* logged;
};

TEST_F(ProfileFormat, DamagedRecordsAreSkippedAndTheRestIsKept) {
  using L = engine::LogLevel;
  // Damage need not cost the record: a fourth field is reported but the first three still count,
  // and of two equal keys the later value, 7, wins. 2147483648 is one above the largest 32-bit
  // integer and is refused, not wrapped or clamped. The unknown type name is the one case logged
  // as an error.
  const DamagedCase cases[] = {
      {"two fields", "a : 1 : System.Int32 ; broken : 5 ; b : 2 : System.Int32", {{"a", 1}, {"b", 2}}, L::Warning,
       "broken : 5"},
      {"one field", "junk", {}, L::Warning, "junk"},
      {"empty record between", "a : 1 : System.Int32 ;  ; b : 2 : System.Int32", {{"a", 1}, {"b", 2}}, L::Warning,
       "1 elements"},
      {"trailing separator", "a : 1 : System.Int32 ; ", {{"a", 1}}, L::Warning, "1 elements"},
      {"int does not parse", "a : x1 : System.Int32 ; b : 2 : System.Int32", {{"b", 2}}, L::Warning, "a : x1"},
      {"int overflows", "a : 2147483648 : System.Int32", {}, L::Warning, "2147483648"},
      {"int with spaces", "a : 1 2 : System.Int32", {}, L::Warning, "1 2"},
      {"empty int", "a :  : System.Int32", {}, L::Warning, "does not parse"},
      {"bool does not parse", "a : yes : System.Boolean ; b : 2 : System.Int32", {{"b", 2}}, L::Warning, "yes"},
      {"float does not parse", "a : 1.5.5 : System.Single", {}, L::Warning, "1.5.5"},
      {"unknown type", "a : 1 : System.Int64 ; b : 2 : System.Int32", {{"b", 2}}, L::Error,
       "Unsupported type: System.Int64"},
      {"four fields use the first three", "a : 1 : System.Int32 : extra", {{"a", 1}}, L::Warning,
       "PlayerPrefs:Deserialize() parameterContent has 4 elements"},
      {"same key twice keeps the last", "a : 1 : System.Int32 ; a : 7 : System.Int32", {{"a", 7}}, L::Warning,
       "twice"},
      {"blank inside a number", "a : 1\n2 : System.Int32 ; b : 2 : System.Int32\n", {{"b", 2}}, L::Warning,
       "does not parse"},
  };
  for (const auto& c : cases) {
    // Capture starts again per case so that LoggedAt judges this text alone; two cases expect
    // "does not parse", and a leftover line could satisfy the second.
    engine::Log::StartCapture();
    ParsedProfile p = ParseProfile(c.text);
    EXPECT_TRUE(p.damaged) << c.name;
    EXPECT_EQ(p.table.size(), c.kept.size()) << c.name;
    for (const auto& [key, value] : c.kept) {
      const ProfileValue* v = p.table.Find(key);
      ASSERT_NE(v, nullptr) << c.name << ": " << key;
      EXPECT_EQ(std::get<std::int32_t>(*v), value) << c.name;
    }
    EXPECT_TRUE(LoggedAt(c.level, c.logged)) << c.name;
  }
}

TEST_F(ProfileFormat, AFloodOfDamagedRecordsLogsTheFirstFewAndOneSummary) {
  // Four records have a fourth field, four an unknown type and 200000 are empty, so 4 + 4 + 200000
  // = 200008 are damaged. Five get a line of their own, the four warnings and the first error, and
  // one summary makes it 6 lines. The good record at the very end must still be read.
  std::string text;
  for (int i = 0; i < 4; ++i) text += "a" + std::to_string(i) + " : 1 : System.Int32 : extra ; ";
  for (int i = 0; i < 4; ++i) text += "b" + std::to_string(i) + " : 1 : System.Int64 ; ";
  for (int i = 0; i < 200000; ++i) text += " ; ";
  text += "kept : 3 : System.Int32";
  ParsedProfile p = ParseProfile(text);
  EXPECT_TRUE(p.damaged);
  EXPECT_EQ(std::get<std::int32_t>(*p.table.Find("kept")), 3);
  const auto& lines = engine::Log::Captured();
  ASSERT_EQ(lines.size(), 6u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i].text, "PlayerPrefs:Deserialize() parameterContent has 4 elements");
  EXPECT_EQ(lines[4].text, "Unsupported type: System.Int64");
  EXPECT_EQ(lines[5].level, engine::LogLevel::Warning);
  EXPECT_NE(lines[5].text.find("200008 damaged records"), std::string::npos) << lines[5].text;
}

TEST_F(ProfileFormat, LogLinesQuoteControlBytesInsteadOfPrintingThem) {
  // The explicit length counts b, a, d, two control bytes, [, 2 and J. Printed raw, the last four
  // would clear a terminal.
  ParseProfile(std::string("bad\x01\x1b[2J", 8));
  ASSERT_FALSE(engine::Log::Captured().empty());
  const std::string& line = engine::Log::Captured().back().text;
  EXPECT_NE(line.find("bad\\x01\\x1b[2J"), std::string::npos) << line;
}

TEST_F(ProfileFormat, AnyByteSequenceParsesWithoutCrashing) {
  // The fixed seed makes each run try the same texts, so a reported round can be reproduced.
  std::mt19937 rng(1234);
  static constexpr char kAlphabet[] = " :;\\aSystem.Int32Boolean0123456789-TrueFalse\n\0\xff";
  // The explicit length keeps the bytes after the embedded zero, and the minus one drops the
  // literal's own terminator.
  const std::string alphabet(kAlphabet, sizeof kAlphabet - 1);
  for (int round = 0; round < 3000; ++round) {
    std::string text(rng() % 80, '\0');
    // About a quarter of the bytes are arbitrary; the rest come from characters of the format, so
    // separators and escapes turn up far more often than in pure noise.
    for (char& ch : text)
      ch = (rng() % 4 == 0) ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
    ParsedProfile p = ParseProfile(text);
    // Whatever survived must write back into something that reads the same.
    ParsedProfile again = ParseProfile(SerializeProfile(p.table));
    ASSERT_EQ(again.table.size(), p.table.size()) << "round " << round;
    EXPECT_EQ(SerializeProfile(again.table), SerializeProfile(p.table)) << "round " << round;
  }
}

}  // namespace
}  // namespace game

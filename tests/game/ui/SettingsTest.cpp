/*
 * Checks how JSON settings documents are laid over the static fields of GameSettings. Those fields
 * outlive a test, so a test that compares values first applies the built-in document to get a
 * known start. Applying is all or nothing, while misspelt keys are found by a separate check that
 * does not stop the rest from being applied.
 */
#include <gtest/gtest.h>

#include "content/settings.h"
#include "game/core/GameSettings.h"

namespace game {
namespace {

TEST(Settings, TheBuiltInDocumentFillsTheWebPagesAndIdentifier) {
  ASSERT_TRUE(content::ApplySettings(content::DefaultSettingsJson()));
  // rfind with position 0 can match only at the very start, so a result of 0 means the text begins
  // with the prefix.
  EXPECT_EQ(GameSettings::privacyPolicyUrl.rfind("https://", 0), 0u);
  EXPECT_EQ(GameSettings::developerPageUrl.rfind("https://", 0), 0u);
  EXPECT_FALSE(GameSettings::applicationIdentifier.empty());
}

// The second document is merged over the first: developerPageUrl keeps its value although its
// group is present, and an empty group is accepted.
TEST(Settings, AnOverrideReplacesOnlyTheKeysItNames) {
  ASSERT_TRUE(content::ApplySettings(content::DefaultSettingsJson()));
  const std::string developer = GameSettings::developerPageUrl;
  ASSERT_TRUE(content::ApplySettings(R"({"webPages": {"privacyPolicy": "https://example.org/p"}, "ads": {}})"));
  EXPECT_EQ(GameSettings::privacyPolicyUrl, "https://example.org/p");
  EXPECT_EQ(GameSettings::developerPageUrl, developer);
}

TEST(Settings, KeysNoReaderKnowsAreNamedAndTheRestStillApplies) {
  EXPECT_TRUE(content::UnknownSettings(content::DefaultSettingsJson()).empty());
  struct Case {
    const char* doc;
    std::vector<std::string> unknown;
  };
  // Keys are case-sensitive, so appopen is reported. An unknown key in a known group appears as
  // group.key, an unknown group by its name alone. Text that does not parse yields an empty list;
  // rejecting it is left to ApplySettings.
  for (const Case& c : {
           Case{R"({"ads": {"appopen": false, "fill": 1}})", {"ads.appopen"}},
           Case{R"({"webPage": {"privacyPolicy": "https://example.org/p"}})", {"webPage"}},
           Case{R"({"intro": {"playMovie": true, "loop": 1}, "extra": 2})", {"extra", "intro.loop"}},
           Case{R"({"ads": {"promotion": []}, "crossPromotion": {}})", {}},
           Case{"not json", {}},
       }) {
    EXPECT_EQ(content::UnknownSettings(c.doc), c.unknown) << c.doc;
  }
  ASSERT_TRUE(content::ApplySettings(content::DefaultSettingsJson()));
  EXPECT_TRUE(content::ApplySettings(R"({"webPages": {"privacyPolicy": "https://example.org/q", "privacy": 1}})"));
  EXPECT_EQ(GameSettings::privacyPolicyUrl, "https://example.org/q");
}

TEST(Settings, ABadDocumentChangesNothingAndSaysWhy) {
  ASSERT_TRUE(content::ApplySettings(content::DefaultSettingsJson()));
  const std::string privacy = GameSettings::privacyPolicyUrl;
  // The third document holds a valid new address before a number where text belongs. The address
  // must not get through, so the whole document has to be checked before any field is written.
  const char* bad[] = {
      "not json",
      "[1, 2]",
      R"({"webPages": {"privacyPolicy": "https://changed.example", "developerStorePage": 7}})",
      R"({"webPages": "https://example.org"})",
  };
  for (const char* doc : bad) {
    std::string error;
    EXPECT_FALSE(content::ApplySettings(doc, &error)) << doc;
    EXPECT_FALSE(error.empty()) << doc;
    EXPECT_EQ(GameSettings::privacyPolicyUrl, privacy) << doc;
  }
  std::string error;
  EXPECT_FALSE(content::ApplySettingsFile("/nonexistent/settings.json", &error));
  // The error has to contain the path, so that a missing file can be told from a bad document.
  EXPECT_NE(error.find("/nonexistent/settings.json"), std::string::npos);
}

}  // namespace
}  // namespace game

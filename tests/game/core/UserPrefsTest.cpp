/*
 * Checks the static UserPrefs fields against the text profile PlayerPrefs.txt: what Load takes
 * from it, what Save writes, and what survives when the file is absent, incomplete or damaged.
 * Each test builds its TempDataFolder before touching a field, because the constructor moves the
 * data path to a new folder and resets the static state. A test then either writes a profile by
 * hand and loads it, or sets fields, saves, and calls Restart so that a loaded value can only have
 * come from the file. ParseProfile reads the saved text back independently of the fields.
 */
#include "game/core/UserPrefs.h"

#include <gtest/gtest.h>

#include "game/core/ProfileFormat.h"
#include "tests/game/core/TempDataFolder.h"

namespace game {
namespace {

using testing::TempDataFolder;

TEST(UserPrefs, AFirstStartKeepsTheDefaultsAndTheFirstSaveWritesAll76Records) {
  TempDataFolder data;
  UserPrefs::Load();
  EXPECT_EQ(UserPrefs::totalCoins, 500);
  EXPECT_TRUE(UserPrefs::playerUnlockArray[0]);
  for (int i = 1; i < 12; ++i) EXPECT_FALSE(UserPrefs::playerUnlockArray[i]) << i;
  EXPECT_EQ(UserPrefs::unlockLevelsArrays, (std::array<std::int32_t, 3>{1, 1, 1}));
  EXPECT_EQ(UserPrefs::tutorialLevel, -1);
  EXPECT_TRUE(UserPrefs::isSound);
  EXPECT_TRUE(UserPrefs::isMusic);
  EXPECT_FALSE(data.Exists("PlayerPrefs.txt")) << "Load does not flush";

  UserPrefs::Save();
  ParsedProfile file = ParseProfile(data.Read("PlayerPrefs.txt"));
  EXPECT_FALSE(file.damaged);
  // The same total of 76 is expected in three tests here, so adding or dropping a saved field
  // means changing all of them.
  EXPECT_EQ(file.table.size(), 76u);
  for (const char* key : {"playerUnlockArray11", "unlockLevelsArrays2", "LevelCareer24Stars", "LevelQuest1Stars",
                          "isMegaKillModeAvailable", "VideoPack3Counter", "isMusic"})
    EXPECT_TRUE(file.table.Contains(key)) << key;
  // These fields live for one session only; a record for them in the file would break the restart
  // test below.
  for (const char* key : {"currentEpisode", "currentLevel", "playerID", "leaderboardKills"})
    EXPECT_FALSE(file.table.Contains(key)) << key;
  // Looks at the raw text, because the key, value and type layout of a record is itself part of
  // what must not change.
  EXPECT_NE(data.Read("PlayerPrefs.txt").find("tutorialLevel : -1 : System.Int32"), std::string::npos);
}

TEST(UserPrefs, EverySavedFieldComesBackAfterARestartButSessionFieldsDoNot) {
  TempDataFolder data;
  UserPrefs::playerUnlockArray[5] = true;
  UserPrefs::unlockLevelsArrays = {24, 7, 3};
  UserPrefs::LevelsStars[0] = {3, 1};
  UserPrefs::LevelsStars[23] = {2, 3};
  UserPrefs::totalCoins = -40;  // an overdrawn balance is saved as is
  UserPrefs::tutorialLevel = 2;
  UserPrefs::isTutorialFinished = true;
  UserPrefs::fireballAttack = 4;
  UserPrefs::projectileAttack = 5;
  UserPrefs::VideoPack1Counter = 1;
  UserPrefs::VideoPack2Counter = 2;
  UserPrefs::VideoPack3Counter = 3;
  UserPrefs::isMassacreModeUnlock = true;
  UserPrefs::isMaxKillModeUnlock = true;
  UserPrefs::isMegaKillModeAvailable = true;
  UserPrefs::isSound = false;
  UserPrefs::isMusic = false;
  UserPrefs::currentEpisode = 3;
  UserPrefs::currentLevel = 15;
  UserPrefs::playerID = 4;
  UserPrefs::Save();

  // Without the restart the fields would still hold the values set above, and the test would pass
  // even if Save wrote nothing.
  TempDataFolder::Restart();
  UserPrefs::Load();
  EXPECT_TRUE(UserPrefs::playerUnlockArray[5]);
  EXPECT_FALSE(UserPrefs::playerUnlockArray[6]);
  EXPECT_EQ(UserPrefs::unlockLevelsArrays, (std::array<std::int32_t, 3>{24, 7, 3}));
  EXPECT_EQ(UserPrefs::LevelsStars[0], (std::array<std::int32_t, 2>{3, 1}));
  EXPECT_EQ(UserPrefs::LevelsStars[23], (std::array<std::int32_t, 2>{2, 3}));
  EXPECT_EQ(UserPrefs::LevelsStars[12], (std::array<std::int32_t, 2>{0, 0}));
  EXPECT_EQ(UserPrefs::totalCoins, -40);
  EXPECT_EQ(UserPrefs::tutorialLevel, 2);
  EXPECT_TRUE(UserPrefs::isTutorialFinished);
  EXPECT_EQ(UserPrefs::fireballAttack, 4);
  EXPECT_EQ(UserPrefs::projectileAttack, 5);
  EXPECT_EQ(UserPrefs::VideoPack1Counter, 1);
  EXPECT_EQ(UserPrefs::VideoPack2Counter, 2);
  EXPECT_EQ(UserPrefs::VideoPack3Counter, 3);
  EXPECT_TRUE(UserPrefs::isMassacreModeUnlock && UserPrefs::isMaxKillModeUnlock &&
              UserPrefs::isMegaKillModeAvailable);
  EXPECT_FALSE(UserPrefs::isSound);
  EXPECT_FALSE(UserPrefs::isMusic);
  // 1, 1 and 0 are the reset values; 3, 15 and 4 set before the save must not return.
  EXPECT_EQ(UserPrefs::currentEpisode, 1);
  EXPECT_EQ(UserPrefs::currentLevel, 1);
  EXPECT_EQ(UserPrefs::playerID, 0);
}

TEST(UserPrefs, AKeyMissingFromTheFileKeepsTheFieldAndTheNextSaveAddsIt) {
  TempDataFolder data;
  data.Write("PlayerPrefs.txt", "isSound : False : System.Boolean");
  // Set after the folder is built, since its constructor resets the fields. 1234 also differs from
  // the default of 500, so a kept value can be told from a reset one.
  UserPrefs::totalCoins = 1234;  // the in-memory value at the time of Load
  UserPrefs::Load();
  EXPECT_FALSE(UserPrefs::isSound);
  EXPECT_EQ(UserPrefs::totalCoins, 1234);
  UserPrefs::Save();
  ParsedProfile file = ParseProfile(data.Read("PlayerPrefs.txt"));
  EXPECT_EQ(file.table.size(), 76u);
  EXPECT_EQ(std::get<std::int32_t>(*file.table.Find("totalCoins")), 1234);
  // A missing key is not damage, so no copy is set aside.
  EXPECT_FALSE(data.Exists("PlayerPrefs.txt.bad"));
}

TEST(UserPrefs, AProfileWhoseTutorialLevelsArePassedHasTheTutorialFinished) {
  struct Case {
    const char* file;
    bool finished;
  };
  // The step lies between level 1 and level 2. Level 7 overrides a stored False, while a stored
  // True stands even at level -1.
  for (Case c : {Case{"tutorialLevel : 2 : System.Int32", true},
                 Case{"tutorialLevel : 7 : System.Int32 ; isTutorialFinished : False : System.Boolean", true},
                 Case{"tutorialLevel : 1 : System.Int32", false},
                 Case{"tutorialLevel : -1 : System.Int32 ; isTutorialFinished : True : System.Boolean", true}}) {
    // A new folder for each case also resets the fields, so a true from one case cannot leak into
    // the next.
    TempDataFolder data;
    data.Write("PlayerPrefs.txt", c.file);
    UserPrefs::Load();
    EXPECT_EQ(UserPrefs::isTutorialFinished, c.finished) << c.file;
  }
}

TEST(UserPrefs, ANegativeSavedChargeCountLoadsAsNoCharges) {
  TempDataFolder data;
  data.Write("PlayerPrefs.txt", "fireballAttack : -3 : System.Int32 ; projectileAttack : 4 : System.Int32");
  UserPrefs::Load();
  EXPECT_EQ(UserPrefs::fireballAttack, 0);
  EXPECT_EQ(UserPrefs::projectileAttack, 4);
}

TEST(UserPrefs, ADamagedProfileLoadsWhatItCanAndKeepsTheOriginalAside) {
  TempDataFolder data;
  // One sound record, one whose value is not a number and one without its type. Only the first is
  // taken; the other two fields stay at their defaults, -1 and true.
  const std::string damaged =
      "totalCoins : 900 : System.Int32 ; tutorialLevel : minus one : System.Int32 ; isMusic : False";
  data.Write("PlayerPrefs.txt", damaged);
  UserPrefs::Load();
  EXPECT_EQ(UserPrefs::totalCoins, 900);
  EXPECT_EQ(UserPrefs::tutorialLevel, -1);
  EXPECT_TRUE(UserPrefs::isMusic);
  UserPrefs::Save();
  // By now Save has rewritten PlayerPrefs.txt, so the damaged text must be found unchanged in the
  // .bad copy.
  EXPECT_EQ(data.Read("PlayerPrefs.txt.bad"), damaged);
  EXPECT_EQ(ParseProfile(data.Read("PlayerPrefs.txt")).table.size(), 76u);
}

TEST(UserPrefs, AProfileSavedAgainByATextEditorKeepsEveryRecord) {
  TempDataFolder data;
  UserPrefs::totalCoins = 1234;
  // An added line ending lands right after this record. False is not the default, so losing the
  // record would show as true after the reload.
  UserPrefs::isMusic = false;  // the last record the game writes
  UserPrefs::Save();
  const std::string written = data.Read("PlayerPrefs.txt");
  for (const char* ending : {"\n", "\r\n"}) {
    // Starts from the same saved text each time, so the two endings are tried separately and do
    // not pile up.
    data.Write("PlayerPrefs.txt", written + ending);
    TempDataFolder::Restart();
    UserPrefs::Load();
    EXPECT_EQ(UserPrefs::totalCoins, 1234);
    EXPECT_FALSE(UserPrefs::isMusic);
    UserPrefs::Save();
    EXPECT_EQ(data.Read("PlayerPrefs.txt"), written) << "nothing lost, nothing added";
    EXPECT_FALSE(data.Exists("PlayerPrefs.txt.bad"));
  }
}

TEST(UserPrefs, SaveLogsTheLevelProgressOfEachEpisode) {
  TempDataFolder data;
  UserPrefs::unlockLevelsArrays = {24, 2, 1};
  UserPrefs::Save();
  EXPECT_TRUE(engine::Log::Contains("unlockLevelsArrays[0]:24"));
  EXPECT_TRUE(engine::Log::Contains("unlockLevelsArrays[1]:2"));
  EXPECT_TRUE(engine::Log::Contains("unlockLevelsArrays[2]:1"));
}

}  // namespace
}  // namespace game

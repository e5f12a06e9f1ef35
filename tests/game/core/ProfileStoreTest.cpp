#include "game/core/ProfileStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "tests/game/core/TempDataFolder.h"

namespace game {
namespace {

using testing::TempDataFolder;

const std::string kFlushWarning = "PlayerPrefs:Flush() opening file for writing failed: ";

bool WarnedAbout(std::string_view text) {
  for (const auto& line : engine::Log::Captured())
    if (line.level == engine::LogLevel::Warning && line.text.find(text) != std::string::npos) return true;
  return false;
}

TEST(ProfileStore, OpensFromTheDataFolderAndReadsAMissingKeyAsItsDefault) {
  TempDataFolder data;
  ProfileStore& store = ProfileStore::Instance();
  EXPECT_EQ(store.filePath(), data.Prefs());
  EXPECT_FALSE(store.changed());

  EXPECT_EQ(store.GetInt("totalCoins", 500), 500);
  EXPECT_TRUE(store.changed()) << "a read of a missing key inserts it";
  store.SetInt("totalCoins", 20);
  EXPECT_EQ(store.GetInt("totalCoins", 500), 20);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(data.Read("PlayerPrefs.txt"), "totalCoins : 20 : System.Int32");
  EXPECT_FALSE(data.Exists("PlayerPrefs.txt.tmp"));
}

TEST(ProfileStore, FlushWritesNothingUntilSomethingChanged) {
  TempDataFolder data;
  data.Write("PlayerPrefs.txt", "a : 1 : System.Int32");
  ProfileStore& store = ProfileStore::Instance();
  EXPECT_EQ(store.GetInt("a", 9), 1);
  std::filesystem::remove(data.Prefs());
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(data.Exists("PlayerPrefs.txt")) << "a read of a present key changes nothing";
}

TEST(ProfileStore, AValueStoredAsAnotherTypeReadsAsTheDefault) {
  TempDataFolder data;
  data.Write("PlayerPrefs.txt", "totalCoins : lots : System.String ; isSound : 0 : System.Int32");
  ProfileStore& store = ProfileStore::Instance();
  EXPECT_EQ(store.GetInt("totalCoins", 500), 500);
  EXPECT_TRUE(store.GetBool("isSound", true));
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(data.Read("PlayerPrefs.txt"), "totalCoins : 500 : System.Int32 ; isSound : True : System.Boolean");
  EXPECT_EQ(data.Read("PlayerPrefs.txt.bad"), "totalCoins : lots : System.String ; isSound : 0 : System.Int32");
}

TEST(ProfileStore, ADamagedFileIsCopiedAsideBeforeItsFirstRewriteOnly) {
  TempDataFolder data;
  const std::string damaged = "a : 1 : System.Int32 ; half a record ; b : x : System.Int32";
  data.Write("PlayerPrefs.txt", damaged);
  ProfileStore& store = ProfileStore::Instance();
  EXPECT_FALSE(data.Exists("PlayerPrefs.txt.bad")) << "reading alone does not copy";
  store.SetInt("b", 2);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(data.Read("PlayerPrefs.txt.bad"), damaged);
  EXPECT_EQ(data.Read("PlayerPrefs.txt"), "a : 1 : System.Int32 ; b : 2 : System.Int32");

  std::filesystem::remove(data.File("PlayerPrefs.txt.bad"));
  store.SetInt("b", 3);
  ASSERT_TRUE(store.Flush());
  EXPECT_FALSE(data.Exists("PlayerPrefs.txt.bad")) << "the file is sound after its first rewrite";
}

TEST(ProfileStore, ASoundFileGetsNoDamagedCopy) {
  TempDataFolder data;
  data.Write("PlayerPrefs.txt", "a : 1 : System.Int32");
  ProfileStore::Instance().SetInt("a", 2);
  ASSERT_TRUE(ProfileStore::Instance().Flush());
  EXPECT_FALSE(data.Exists("PlayerPrefs.txt.bad"));
}

TEST(ProfileStore, AWriteThatCannotStartLeavesTheOldFileAndTheNextFlushRetries) {
  TempDataFolder data;
  data.Write("PlayerPrefs.txt", "a : 1 : System.Int32");
  ProfileStore& store = ProfileStore::Instance();
  store.SetInt("a", 2);
  // A folder in the temporary file's place makes the write fail even for a privileged user.
  std::filesystem::create_directory(data.File("PlayerPrefs.txt.tmp"));
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(WarnedAbout(kFlushWarning + data.Prefs()));
  EXPECT_EQ(data.Read("PlayerPrefs.txt"), "a : 1 : System.Int32");
  EXPECT_EQ(store.GetInt("a", 0), 2) << "memory stays valid";

  std::filesystem::remove(data.File("PlayerPrefs.txt.tmp"));
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(data.Read("PlayerPrefs.txt"), "a : 2 : System.Int32");
}

TEST(ProfileStore, ADiskThatFillsMidWriteLeavesTheOldFileWhole) {
  TempDataFolder data;
  const std::string old = "keep : 1 : System.Int32";
  data.Write("PlayerPrefs.txt", old);
  ProfileStore& store = ProfileStore::Instance();
  for (int i = 0; i < 50; ++i) store.SetInt("key" + std::to_string(i), i);

  // A file-size limit makes write() stop part-way, as a full disk does.
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool flushed = store.Flush();
  ::setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_FALSE(flushed);
  EXPECT_TRUE(WarnedAbout(kFlushWarning));
  EXPECT_EQ(data.Read("PlayerPrefs.txt"), old);
  EXPECT_FALSE(data.Exists("PlayerPrefs.txt.tmp")) << "the partial file is cleaned up";

  ASSERT_TRUE(store.Flush());
  ProfileStore::ResetInstance();
  EXPECT_EQ(ProfileStore::Instance().GetInt("key49", -1), 49);
  EXPECT_EQ(ProfileStore::Instance().GetInt("keep", -1), 1);
}

TEST(ProfileStore, AStaleTemporaryFileFromACrashIsReplaced) {
  TempDataFolder data;
  data.Write("PlayerPrefs.txt.tmp", "half written garbage that is much longer than the new file");
  ProfileStore::Instance().SetBool("isSound", false);
  ASSERT_TRUE(ProfileStore::Instance().Flush());
  EXPECT_EQ(data.Read("PlayerPrefs.txt"), "isSound : False : System.Boolean");
}

}  // namespace
}  // namespace game

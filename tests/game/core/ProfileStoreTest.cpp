/*
 * Runs ProfileStore against a real folder on disk and checks what Flush leaves there, above all
 * when the old file is damaged, is no regular file or cannot be replaced. Each store test first
 * creates a TempDataFolder, which points the game at a fresh folder, drops the earlier store and
 * starts log capture. A test that needs an existing profile writes it before its first call of
 * Instance(). Set and Get calls then work on memory, and Flush carries changes to PlayerPrefs.txt.
 * The last test covers DataFolderLock.
 */
#include "game/core/ProfileStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "game/core/AtomicFile.h"
#include "game/core/DataFolderLock.h"

#include "tests/game/core/TempDataFolder.h"

namespace game {
namespace {

using testing::TempDataFolder;

// The names in the data folder.
std::set<std::string> Entries(const TempDataFolder& data) {
  // Hidden files are listed too, so comparing the whole set shows any leftover temporary file.
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(data.path())) names.insert(e.path().filename().string());
  return names;
}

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
  EXPECT_EQ(Entries(data), (std::set<std::string>{"PlayerPrefs.txt"}));
}

TEST(ProfileStore, FlushWritesNothingUntilSomethingChanged) {
  TempDataFolder data;
  data.Write("PlayerPrefs.txt", "a : 1 : System.Int32");
  ProfileStore& store = ProfileStore::Instance();
  EXPECT_EQ(store.GetInt("a", 9), 1);
  // With the file gone, a write would show up as a new file. Flush still returns true, since
  // having nothing to save is no failure.
  std::filesystem::remove(data.Prefs());
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(data.Exists("PlayerPrefs.txt")) << "a read of a present key changes nothing";
}

TEST(ProfileStore, AValueStoredAsAnotherTypeReadsAsTheDefault) {
  TempDataFolder data;
  // Both records parse, but neither has the type asked for: the integer 0 is not turned into
  // false. The defaults replace the stored values, and as this discards something from the old
  // file, its text is kept as PlayerPrefs.txt.bad, just as for damage.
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
  // A new value is needed here, as Flush writes nothing when the table is unchanged.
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
  // No free file descriptor: the temporary file cannot be opened, even by a privileged user.
  // The sanitizers' first look at the log's types needs descriptors of its own: look once before.
  engine::Log::Warning("before the descriptors run out");
  // dup returns the lowest free descriptor number. If 0 to 4 are open it gives 5, and a limit of 5
  // then allows no number above 4, so the next open fails.
  int lowestFree = ::dup(0);
  ASSERT_GE(lowestFree, 0);
  ::close(lowestFree);
  rlimit saved{};
  ::getrlimit(RLIMIT_NOFILE, &saved);
  // Just the soft limit is lowered; an unprivileged process could not raise the hard limit again
  // afterwards.
  rlimit none = saved;
  none.rlim_cur = static_cast<rlim_t>(lowestFree);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
  // The result is stored and the limit put back before any check, because reading the file for a
  // check needs a descriptor too.
  bool flushed = store.Flush();
  ::setrlimit(RLIMIT_NOFILE, &saved);

  EXPECT_FALSE(flushed);
  EXPECT_TRUE(WarnedAbout(kFlushWarning + data.Prefs()));
  EXPECT_TRUE(WarnedAbout("Too many open files")) << "the reason is a warning too";
  EXPECT_EQ(data.Read("PlayerPrefs.txt"), "a : 1 : System.Int32");
  EXPECT_EQ(store.GetInt("a", 0), 2) << "memory stays valid";

  // No value is set in between: a failed Flush leaves the store marked as changed, so calling it
  // again is enough.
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
  // The 51 records take 1403 bytes. The first ones have 23 each, plus 3 for a separator, so byte
  // 64 falls inside the third record. SIGXFSZ is ignored above because its default action ends the
  // process; once ignored, the write fails with "File too large" instead.
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool flushed = store.Flush();
  ::setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_FALSE(flushed);
  EXPECT_TRUE(WarnedAbout(kFlushWarning));
  EXPECT_TRUE(WarnedAbout("File too large")) << "the reason is a warning too";
  EXPECT_EQ(data.Read("PlayerPrefs.txt"), old);
  EXPECT_EQ(Entries(data), (std::set<std::string>{"PlayerPrefs.txt"})) << "the partial file is cleaned up";

  ASSERT_TRUE(store.Flush());
  // Dropping the store forces the values to come from the file; memory would hold them even if the
  // write had lost some.
  ProfileStore::ResetInstance();
  EXPECT_EQ(ProfileStore::Instance().GetInt("key49", -1), 49);
  EXPECT_EQ(ProfileStore::Instance().GetInt("keep", -1), 1);
}

TEST(ProfileStore, AStaleTemporaryFileFromACrashIsReplaced) {
  TempDataFolder data;
  // The leftover has 58 bytes and the new record 32, so writing over it without cutting it short
  // would leave a tail behind.
  data.Write("PlayerPrefs.txt.tmp", "half written garbage that is much longer than the new file");
  ProfileStore::Instance().SetBool("isSound", false);
  ASSERT_TRUE(ProfileStore::Instance().Flush());
  EXPECT_EQ(data.Read("PlayerPrefs.txt"), "isSound : False : System.Boolean");
}

// What is at the profile's name but is no file to read: the game starts at once from the
// defaults, keeps the thing itself as ".bad" and saves a real file in its place.
TEST(ProfileStore, WhatIsNotARegularFileIsDamageAndNeverRead) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  // Opening a FIFO to read waits for a writer, /dev/zero has no end, and a dangling link looks
  // like a missing file to a plain open.
  const Case cases[] = {
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"a symlink to an endless device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
      {"a symlink to nothing", [](const std::string& p) { std::filesystem::create_symlink(p + ".nowhere", p); }},
  };
  for (const Case& c : cases) {
    TempDataFolder data;
    c.make(data.Prefs());
    // symlink_status looks at the link itself, where status would follow it. The type is noted
    // before the store can move the thing away.
    const auto type = std::filesystem::symlink_status(data.Prefs()).type();
    ProfileStore& store = ProfileStore::Instance();
    EXPECT_EQ(store.GetInt("totalCoins", 500), 500) << c.name;
    ASSERT_TRUE(store.Flush()) << c.name;
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(data.Prefs()))) << c.name;
    EXPECT_EQ(data.Read("PlayerPrefs.txt"), "totalCoins : 500 : System.Int32") << c.name;
    EXPECT_EQ(std::filesystem::symlink_status(data.File("PlayerPrefs.txt.bad")).type(), type)
        << c.name << ": the thing itself is kept aside";
    ProfileStore::ResetInstance();
  }
}

TEST(ProfileStore, AFileAboveTheSizeLimitKeepsItsWholeRecordsAndIsKeptAsideWhole) {
  TempDataFolder data;
  std::string huge = "totalCoins : 7 : System.Int32 ; tutorialLevel : 12345";
  huge.resize(ProfileStore::kMaxFileBytes + 10, '5');  // the cut falls inside tutorialLevel's value
  data.Write("PlayerPrefs.txt", huge);
  ProfileStore& store = ProfileStore::Instance();
  EXPECT_EQ(store.GetInt("totalCoins", 500), 7);
  EXPECT_EQ(store.GetInt("tutorialLevel", -1), -1) << "the record the limit cuts is not read";
  ASSERT_TRUE(store.Flush());
  // The full size, 10 bytes beyond the limit, shows that the copy holds the whole file and not
  // just the part that was read.
  EXPECT_EQ(std::filesystem::file_size(data.File("PlayerPrefs.txt.bad")), huge.size());
  EXPECT_EQ(data.Read("PlayerPrefs.txt"), "totalCoins : 7 : System.Int32 ; tutorialLevel : -1 : System.Int32");
}

TEST(ProfileStore, ADamagedFileIsNotReplacedUntilItsCopyExists) {
  TempDataFolder data;
  const std::string damaged = "a : 1 : System.Int32 ; half a record";
  data.Write("PlayerPrefs.txt", damaged);
  // A folder in the copy's place stands for a copy that cannot be written (a full disk).
  std::filesystem::create_directories(data.File("PlayerPrefs.txt.bad/inside"));
  ProfileStore& store = ProfileStore::Instance();
  store.SetInt("a", 2);
  // The old file may be the one place that still holds the damaged text, so Flush gives up the new
  // file when the copy fails, and a later call tries both again.
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(WarnedAbout(kFlushWarning + data.Prefs()));
  EXPECT_TRUE(WarnedAbout("could not keep the damaged profile"));
  EXPECT_EQ(data.Read("PlayerPrefs.txt"), damaged);

  std::filesystem::remove_all(data.File("PlayerPrefs.txt.bad"));
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(data.Read("PlayerPrefs.txt.bad"), damaged);
  EXPECT_EQ(data.Read("PlayerPrefs.txt"), "a : 2 : System.Int32");
}

TEST(ProfileStore, APlantedSymlinkAtATemporaryNameRedirectsNothing) {
  TempDataFolder data;
  const std::string victim = data.File("victim");
  data.Write("victim", "precious");
  // A plain open for writing would follow such a link and overwrite victim.
  for (const char* name : {"PlayerPrefs.txt.tmp", "PlayerPrefs.txt.bad.tmp"})
    std::filesystem::create_symlink(victim, data.File(name));
  data.Write("PlayerPrefs.txt", "a : 1 : System.Int32 ; damaged");
  ProfileStore& store = ProfileStore::Instance();
  store.SetInt("a", 2);
  // The first call has a change to write; the other two find none and must return true without
  // spoiling the result.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(store.Flush());
  EXPECT_EQ(data.Read("victim"), "precious");
  EXPECT_EQ(data.Read("PlayerPrefs.txt"), "a : 2 : System.Int32");
  // Reading through a link could give the right text too, so the type is checked apart, to rule
  // out that a link was renamed onto the profile.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(data.Prefs())));
}

TEST(ProfileStore, TemporaryFilesLeftByAKilledGameAreRemovedOnTheNextStart) {
  TempDataFolder data;
  data.Write("PlayerPrefs.txt", "a : 1 : System.Int32");
  // The two names ending in 16 hexadecimal digits go when the store opens, with no Flush needed;
  // "mine" does not fit that pattern and stays.
  data.Write("PlayerPrefs.txt.tmp-0123456789abcdef", "half");
  data.Write("PlayerPrefs.txt.bad.tmp-fedcba9876543210", "half");
  data.Write("PlayerPrefs.txt.tmp-mine", "not ours");
  EXPECT_EQ(ProfileStore::Instance().GetInt("a", 0), 1);
  EXPECT_EQ(Entries(data), (std::set<std::string>{"PlayerPrefs.txt", "PlayerPrefs.txt.tmp-mine"}));
}

TEST(DataFolderLock, ASecondHolderOfOneFolderIsRefusedUntilTheFirstLetsGo) {
  TempDataFolder data;
  // Both holders live in one process, so the lock has to exclude per holder. POSIX record locks
  // set with fcntl belong to the process and would let the second one in.
  DataFolderLock first, second;
  std::string why;
  EXPECT_EQ(first.Acquire(data.path(), &why), DataFolderLock::Result::Held);
  EXPECT_EQ(second.Acquire(data.path(), &why), DataFolderLock::Result::InUse);
  EXPECT_NE(why.find("in use"), std::string::npos) << why;
  first.Release();
  EXPECT_EQ(second.Acquire(data.path(), &why), DataFolderLock::Result::Held);
  // A missing folder gives a result of its own, so a caller can tell it from a folder that is in
  // use.
  EXPECT_EQ(DataFolderLock().Acquire(data.File("missing"), &why), DataFolderLock::Result::Unavailable);
}

}  // namespace
}  // namespace game

// Device services: the data folder, memory size and which web addresses may be opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/services/device.h"

using engine::Device;

namespace {

TEST(DeviceTest, OnlyPlainHttpAndHttpsAddressesAreOpened) {
  struct Case {
    const char* url;
    bool safe;
  };
  // Besides other schemes, an address is refused for a space or line break inside it, which could
  // split it into further arguments, and for a leading dash, which could pass for an option.
  const Case cases[] = {
      {"https://example.com/privacy", true}, {"http://example.com/?a=1&b=2", true},
      {"file:///etc/passwd", false},         {"javascript:alert(1)", false},
      {"https://example.com/ x", false},     {"https://example.com/\n--flag", false},
      {"-https://example.com", false},       {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Device::IsSafeWebAddress(c.url), c.safe) << c.url;
  engine::Log::StartCapture();
  // Keeps the test from starting a browser on the machine it runs on.
  Device::SetHeadless(true);
  EXPECT_FALSE(Device::OpenURL("file:///etc/passwd"));
  EXPECT_TRUE(engine::Log::Contains("refusing to open"));
  engine::Log::StopCapture();
}

TEST(DeviceTest, DataFolderFollowsXdgAndIsCreated) {
  auto dir = std::filesystem::temp_directory_path() / "croc-device-test";
  // Removed beforehand, so that finding the folder below proves it was created here and not left
  // by an earlier run.
  std::filesystem::remove_all(dir);
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  EXPECT_EQ(Device::DefaultDataPath(), dir.string() + "/crocodile-coast");
  Device::SetPersistentDataPath(Device::DefaultDataPath());
  EXPECT_TRUE(std::filesystem::is_directory(Device::persistentDataPath()));
  std::filesystem::remove_all(dir);
}

// The amount depends on the machine, so only a positive number can be expected.
TEST(DeviceTest, MemorySizeIsReadFromTheSystem) { EXPECT_GT(Device::SystemMemorySizeMB(), 0); }

}  // namespace

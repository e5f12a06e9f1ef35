// A locked crocodile texture unlocked by a watched video through the real reward dispatch, and
// worn in the level that follows; without a video it stays locked.
#include "tests/game/services/AdsWorld.h"

#include "game/core/UserPrefs.h"

namespace game::testing {
namespace {

class TextureUnlock : public AdsWorld {
 protected:
  void ToCharacterScreen() {
    data.Write("PlayerPrefs.txt", "isTutorialFinished : True : System.Boolean");
    Boot();
    ASSERT_TRUE(Click("Play"));
    ASSERT_TRUE(Click("btn_PlayMM"));
    ASSERT_TRUE(Click("btn_Level2"));
    ASSERT_TRUE(Click("btn_Crocodile3"));
    ASSERT_TRUE(Click("btn_WatchVideo"));
  }
};

TEST_F(TextureUnlock, AWatchedVideoUnlocksTheTextureAndTheNextLevelWearsIt) {
  UseScripted();
  ToCharacterScreen();
  ASSERT_TRUE(Ads().presentation().showing);
  EXPECT_FALSE(UserPrefs::playerUnlockArray[3]);
  Ads().FinishShownAd();
  Run(0.1f);
  EXPECT_TRUE(UserPrefs::playerUnlockArray[3]);
  EXPECT_NE(data.Read("PlayerPrefs.txt").find("playerUnlockArray3 : True"), std::string::npos);
  ASSERT_TRUE(Click("btn_Play"));
  for (int i = 0; i < 600 && Scene() != "GamePlayScene"; ++i) Run(1.0f / 60);
  Run(0.5f);
  EXPECT_EQ(Print("player")["texture"], 3);
}

TEST_F(TextureUnlock, WithoutAVideoTheTextureStaysLockedAndPlayWearsTheFirst) {
  UseScripted();
  Set("ready", "none");
  ToCharacterScreen();
  EXPECT_EQ(ShownSubMenus(), (std::vector<std::string>{"NoMoreAds"}));
  ASSERT_TRUE(Click("btn_NoMoreAdsClose"));
  EXPECT_FALSE(UserPrefs::playerUnlockArray[3]);
  ASSERT_TRUE(Click("btn_Play"));
  EXPECT_EQ(UserPrefs::playerID, 0);
}

}  // namespace
}  // namespace game::testing

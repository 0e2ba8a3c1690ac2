// The avatar cache against a loopback server: sprites by URL key in memory, PNG files
// "Texture/Avatar<key>.txt" for later runs, and the repairs of broken files and failed writes.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "assets/web/AvatarManager.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/Image.h"
#include "tests/assets/web/WebCacheFixture.h"

namespace club::test {
namespace {

class AvatarCacheTest : public WebCacheFixture {
 protected:
  AvatarCacheTest() { AvatarManager::ResetForTests(); }
  ~AvatarCacheTest() override { AvatarManager::ResetForTests(); }

  engine::UI::Image* NewImage() {
    return engine::GameObject::Create("avatar")->AddComponent<engine::UI::Image>();
  }
  // Shows the URL and waits until the image has a sprite other than `before`.
  engine::Sprite* Show(const std::string& url, engine::UI::Image* image) {
    engine::Sprite* before = image->GetSprite();
    AvatarManager::Instance()->SetAvatar(url, image);
    EXPECT_TRUE(TickUntil([&] { return image->GetSprite() != before; })) << url;
    return image->GetSprite();
  }
  // Another run: the manager and its sprites are gone, the files stay.
  void NextRun() {
    engine::DestroyImmediate(AvatarManager::Instance()->GetGameObject());
    AvatarManager::ResetForTests();
  }
  std::filesystem::path Texture() const { return Persistent() / "Texture"; }
  // A path on the server whose URL has a key of the wanted sign.
  std::pair<std::string, std::string> PathWithKey(bool negative) const {
    for (int i = 0;; ++i) {
      const std::string path = "/av/" + std::to_string(i) + ".png";
      if ((AvatarManager::KeyOf(server.Url(path)) < 0) == negative) return {path, server.Url(path)};
    }
  }
};

TEST_F(AvatarCacheTest, TheKeyIsAStable32BitHashOfTheUrl) {
  // FNV-1a values from an independent implementation.
  EXPECT_EQ(AvatarManager::KeyOf("http://example.com/avatar.png"), -269447899);
  EXPECT_EQ(AvatarManager::KeyOf("http://example.com/b.png"), 287866140);
  EXPECT_EQ(AvatarManager::KeyOf("https://cdn.example.com/u/42.png"), -915882024);
  EXPECT_EQ(AvatarManager::FileOf(-1234), Texture() / "Avatar-1234.txt");
  EXPECT_EQ(AvatarManager::FileOf(77), Texture() / "Avatar77.txt");
}

TEST_F(AvatarCacheTest, ADownloadIsShownStoredAndThenServedFromMemory) {
  const auto [path, url] = PathWithKey(true);
  ServePng(path, 6, 3);
  engine::UI::Image* image = NewImage();
  engine::Sprite* sprite = Show(url, image);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetRect().width, 6);
  EXPECT_EQ(sprite->GetRect().height, 3);
  EXPECT_EQ(sprite->GetNormalizedPivot().x, 0);
  EXPECT_EQ(sprite->GetNormalizedPivot().y, 0);

  // A negative key keeps its minus sign; the file lies in "Texture", beside the folder "Avatar".
  const std::string name = "Avatar" + std::to_string(AvatarManager::KeyOf(url)) + ".txt";
  ASSERT_EQ(name.rfind("Avatar-", 0), 0u);
  EXPECT_TRUE(DecodesAsPng(Texture() / name));
  EXPECT_TRUE(std::filesystem::is_directory(Texture() / "Avatar"));

  engine::UI::Image* other = NewImage();
  AvatarManager::Instance()->SetAvatar(url, other);
  EXPECT_EQ(other->GetSprite(), sprite);  // at once
  EXPECT_EQ(server.Requests(path), 1);
}

TEST_F(AvatarCacheTest, ALaterRunReadsTheFileInsteadOfTheNetwork) {
  const auto [path, url] = PathWithKey(false);
  ServePng(path, 5, 5);
  Show(url, NewImage());
  NextRun();
  std::filesystem::remove(Site() / path.substr(1));

  engine::Sprite* sprite = Show(url, NewImage());
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetRect().width, 5);
  EXPECT_EQ(server.Requests(path), 1);
}

TEST_F(AvatarCacheTest, TwoUrlsWithOneKeyShareTheSprite) {
  // Two URLs whose hashes collide (found by an independent search); the picture comes from the
  // file of their shared key.
  const std::string first = "http://example.com/c/78028";
  const std::string second = "http://example.com/c/906284";
  ASSERT_EQ(AvatarManager::KeyOf(first), 1988545830);
  ASSERT_EQ(AvatarManager::KeyOf(second), 1988545830);
  WriteBytes(AvatarManager::FileOf(1988545830), Png(7, 2));
  engine::Sprite* sprite = Show(first, NewImage());
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetRect().width, 7);
  engine::UI::Image* image = NewImage();
  AvatarManager::Instance()->SetAvatar(second, image);
  EXPECT_EQ(image->GetSprite(), sprite);
}

TEST_F(AvatarCacheTest, ABrokenFileIsRemovedAndThePictureDownloaded) {
  const auto [path, url] = PathWithKey(false);
  ServePng(path, 8, 4);
  const std::filesystem::path file = AvatarManager::FileOf(AvatarManager::KeyOf(url));
  WriteBytes(file, {0x89, 'P', 'N'});

  engine::Sprite* sprite = Show(url, NewImage());
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetRect().width, 8);
  EXPECT_EQ(server.Requests(path), 1);
  EXPECT_TRUE(DecodesAsPng(file));
}

TEST_F(AvatarCacheTest, AFailedWriteStillCachesTheSpriteAndLeavesNoFile) {
  const auto [path, url] = PathWithKey(false);
  ServePng(path, 64, 64);
  engine::UI::Image* image = NewImage();
  {
    FileSizeLimit limit(16);
    ASSERT_NE(Show(url, image), nullptr);
  }
  EXPECT_TRUE(console.Contains("SaveFile"));
  EXPECT_TRUE(FileNames(Texture()).empty());
  EXPECT_TRUE(AvatarManager::Instance()->HasSprite(AvatarManager::KeyOf(url)));
}

TEST_F(AvatarCacheTest, AFailedDownloadKeepsTheImageAsItWas) {
  engine::UI::Image* image = NewImage();
  engine::Texture2D* texture = engine::Texture2D::New(2, 2);
  engine::Sprite* previous = engine::Sprite::New(texture, engine::Rect(0, 0, 2, 2));
  image->SetSprite(previous);
  const std::string url = server.Url("/av/missing.png");
  AvatarManager::Instance()->SetAvatar(url, image);
  ASSERT_TRUE(TickUntil([&] { return server.Requests("/av/missing.png") == 1; }));
  // The answer is handled on a later frame than the one the server counts the request in.
  ASSERT_TRUE(TickUntil([&] { return console.Contains("404"); }));
  Frames(3);
  EXPECT_EQ(image->GetSprite(), previous);
  EXPECT_FALSE(AvatarManager::Instance()->HasSprite(AvatarManager::KeyOf(url)));
  EXPECT_TRUE(FileNames(Texture()).empty());
  EXPECT_TRUE(console.Contains("404"));

  // The image may be gone by the time the picture arrives.
  const auto [path, later] = PathWithKey(false);
  ServePng(path);
  engine::UI::Image* doomed = NewImage();
  AvatarManager::Instance()->SetAvatar(later, doomed);
  engine::DestroyImmediate(doomed->GetGameObject());
  ASSERT_TRUE(TickUntil([&] { return AvatarManager::Instance()->HasSprite(AvatarManager::KeyOf(later)); }));
}

}  // namespace
}  // namespace club::test

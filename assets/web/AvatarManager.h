#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace engine {
class Sprite;
class Texture2D;
namespace UI {
class Image;
}
}  // namespace engine

namespace club {

// Shows pictures named by URL (players' avatars) on image widgets. Each URL's sprite is kept in
// memory under a 32-bit key of the URL, and its PNG bytes in the file
// "<persistent data>/Texture/Avatar<key>.txt", so that later requests, also in later runs, do not
// go to the network. A stored file that does not decode is removed and the picture is downloaded
// again. A component on its own scene object, which survives scene changes. Main thread only.
class AvatarManager : public engine::MonoBehaviour {
 public:
  // Made on first use, on the scene object "AvatarManager".
  static AvatarManager* Instance();

  // Shows the URL's picture on the image now (from memory) or once it is loaded from its file or
  // the network. While a load runs, and after one failed, the image keeps the sprite it had.
  void SetAvatar(const std::string& url, engine::UI::Image* image);
  // Makes the folder of Folder(); always true (a folder that cannot be made is logged).
  bool EnsureFolder();

  // "<persistent data>/Texture/Avatar": the avatar files are this text followed by the key and ".txt".
  static std::string Folder();
  // The key of a URL: the 32-bit FNV-1a hash of its UTF-8 bytes (offset basis 2166136261, prime
  // 16777619), read as a signed number. It is the same in every run and build, so that later
  // runs find their files.
  static std::int32_t KeyOf(std::string_view url);
  static std::filesystem::path FileOf(std::int32_t key);

  bool HasSprite(std::int32_t key) const { return sprites_.contains(key); }

  static void ResetForTests();

 private:
  engine::Task DownloadRoutine(std::string url, engine::Ref<engine::UI::Image> image, std::int32_t key);
  engine::Task FileRoutine(std::string url, engine::Ref<engine::UI::Image> image, std::int32_t key);
  // A sprite of the whole texture with its pivot at the lower-left corner, shown and kept.
  engine::Sprite* Show(engine::Texture2D* texture, const engine::Ref<engine::UI::Image>& image, std::int32_t key);

  std::map<std::int32_t, engine::Ref<engine::Sprite>> sprites_;
};

}  // namespace club

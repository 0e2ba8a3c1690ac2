/*
 * Puts pictures named by URL on image widgets, looking first in memory, then in a stored file,
 * then on the network. SetAvatar picks the source by the URL's key, and both loading tasks end in
 * Show, which fills the widget and the sprite map. A file that does not decode is discarded and
 * the same task goes on to the download. Widgets are held by reference during a load, since they
 * may be gone when it ends.
 */
#include "assets/web/AvatarManager.h"

#include <memory>

#include "assets/web/WebCacheFile.h"
#include "platform/engine/Application.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/web/WebRequest.h"

namespace club {
namespace {

constexpr const char* kOwner = "AvatarManager";

engine::Ref<AvatarManager>& TheInstance() {
  static engine::Ref<AvatarManager> instance;
  return instance;
}

}  // namespace

AvatarManager* AvatarManager::Instance() {
  engine::Ref<AvatarManager>& instance = TheInstance();
  if (!instance) {
    engine::GameObject* object = engine::GameObject::Create("AvatarManager");
    AvatarManager* manager = object->AddComponent<AvatarManager>();
    engine::DontDestroyOnLoad(object);
    manager->EnsureFolder();
    instance = manager;
  }
  return instance.Get();
}

void AvatarManager::ResetForTests() {
  // Drops only the reference; the scene object is not destroyed here, and the next Instance call
  // makes another.
  TheInstance().Reset();
}

std::string AvatarManager::Folder() {
  return (engine::Application::GetPersistentDataPath() / "Texture" / "Avatar").string();
}

bool AvatarManager::EnsureFolder() {
  WebCacheFile::EnsureFolder(Folder());
  return true;
}

std::int32_t AvatarManager::KeyOf(std::string_view url) {
  std::uint32_t hash = 2166136261u;
  for (const char c : url) {
    // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
    // change the key between platforms. The product wraps at 32 bits: "a" gives 3826002220,
    // returned as -468965076.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<std::int32_t>(hash);
}

std::filesystem::path AvatarManager::FileOf(std::int32_t key) {
  // Plain text joining, with no separator: key -468965076 gives "Texture/Avatar-468965076.txt",
  // beside the Avatar folder and not in it. Another name would leave the stored pictures unfound.
  return Folder() + std::to_string(key) + ".txt";
}

void AvatarManager::SetAvatar(const std::string& url, engine::UI::Image* image) {
  const std::int32_t key = KeyOf(url);
  // An entry counts only while its reference still holds a sprite; otherwise the picture is loaded
  // again and Show overwrites the entry.
  if (const auto cached = sprites_.find(key); cached != sprites_.end() && cached->second) {
    if (engine::IsAlive(image)) image->SetSprite(cached->second.Get());
    return;
  }
  if (WebCacheFile::Exists(FileOf(key))) {
    StartCoroutine(FileRoutine(url, engine::Ref<engine::UI::Image>(image), key));
  } else {
    StartCoroutine(DownloadRoutine(url, engine::Ref<engine::UI::Image>(image), key));
  }
}

// The URL is taken by value because the task outlives the SetAvatar call that started it.
engine::Task AvatarManager::DownloadRoutine(std::string url, engine::Ref<engine::UI::Image> image, std::int32_t key) {
  std::shared_ptr<engine::WebRequest> request = WebCacheFile::SendTextureRequest(url);
  co_await request;
  engine::Texture2D* texture = WebCacheFile::TakeTexture(*request, kOwner);
  request->Dispose();
  if (texture == nullptr) co_return;
  Show(texture, image, key);
  // A write error only costs the next run a download; the sprite is kept either way.
  WebCacheFile::Save(FileOf(key), texture->EncodeToPNG(), kOwner);
}

engine::Task AvatarManager::FileRoutine(std::string url, engine::Ref<engine::UI::Image> image, std::int32_t key) {
  const std::filesystem::path file = FileOf(key);
  std::shared_ptr<engine::WebRequest> request = WebCacheFile::SendFileTextureRequest(file);
  co_await request;
  engine::Texture2D* texture = WebCacheFile::TakeTexture(*request, kOwner);
  // Read before Dispose, because the answer comes from the request's download handler.
  const bool overBudget = WebCacheFile::OverBudget(*request);
  request->Dispose();
  if (texture != nullptr) {
    Show(texture, image, key);
    co_return;
  }
  // The file is sound; the image keeps its picture until the next request reads it.
  if (overBudget) co_return;
  // A broken file would show a blank picture for this URL in every later run.
  WebCacheFile::Discard(file, kOwner);
  co_await DownloadRoutine(url, image, key);
}

engine::Sprite* AvatarManager::Show(engine::Texture2D* texture, const engine::Ref<engine::UI::Image>& image,
                                    std::int32_t key) {
  engine::Sprite* sprite = engine::Sprite::New(
      texture, engine::Rect(0, 0, static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight())),
      engine::Vector2{0, 0});
  if (sprite == nullptr) return nullptr;
  // With the widget gone the sprite is still stored below, so the next request for the key is
  // served from memory.
  if (engine::UI::Image* target = image.Get()) target->SetSprite(sprite);
  sprites_[key] = sprite;
  return sprite;
}

}  // namespace club

/*
 * Keeps a render texture's surface as a plain vector of texels in memory and lends short-lived
 * textures from a process-wide pool. Changes to the surface bump the content version, so holders
 * of a version can tell that the content differs. Drawing goes through one installed function:
 * Draw makes the surface, calls the function and marks the target changed. The pool, the active
 * target and the drawer are static state, of which only the drawer is guarded by a mutex.
 */
#include "platform/engine/assets/RenderTexture.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/engine/assets/AssetStore.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/Texture2D.h"

namespace engine {

namespace {

Ref<RenderTexture>& ActiveTarget() {
  static Ref<RenderTexture> active;
  return active;
}

std::mutex drawerMutex;
RenderTargetDrawer::Drawer& InstalledDrawer() {
  static RenderTargetDrawer::Drawer drawer;
  return drawer;
}

struct TemporaryPool {
  std::vector<Ref<RenderTexture>> lent;
  std::vector<Ref<RenderTexture>> spare;
};

TemporaryPool& Temporaries() {
  static TemporaryPool pool;
  return pool;
}

constexpr std::size_t kSpareTemporaries = 8;

}  // namespace

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depth, RenderTextureFormat format) {
  TemporaryPool& pool = Temporaries();
  // Entries hold their textures weakly, so one destroyed elsewhere leaves a dead entry. Dropping
  // those first lets the loop below use each candidate without a null test.
  std::erase_if(pool.spare, [](const Ref<RenderTexture>& entry) { return !entry; });
  RenderTexture* texture = nullptr;
  for (auto it = pool.spare.begin(); it != pool.spare.end(); ++it) {
    RenderTexture* candidate = it->Get();
    if (candidate->GetWidth() == width && candidate->GetHeight() == height && candidate->GetDepth() == depth &&
        candidate->GetFormat() == format) {
      texture = candidate;
      pool.spare.erase(it);
      break;
    }
  }
  if (texture == nullptr) texture = New(width, height, depth, format);
  // A spare that kept its surface also keeps its old texels, because Create returns at once for
  // it; only a newly made surface starts cleared.
  texture->Create();
  pool.lent.emplace_back(texture);
  return texture;
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
  TemporaryPool& pool = Temporaries();
  // A dead entry reads as null, so the extra test on the entry keeps a null argument from matching
  // it.
  auto it = std::find_if(pool.lent.begin(), pool.lent.end(),
                         [texture](const Ref<RenderTexture>& entry) { return entry.Get() == texture && entry; });
  if (texture == nullptr || it == pool.lent.end()) return;
  pool.lent.erase(it);
  if (pool.spare.size() < kSpareTemporaries) {
    pool.spare.emplace_back(texture);
  } else {
    DestroyImmediate(texture);
  }
}

std::size_t RenderTexture::TemporaryCount() {
  TemporaryPool& pool = Temporaries();
  std::erase_if(pool.lent, [](const Ref<RenderTexture>& entry) { return !entry; });
  return pool.lent.size();
}

RenderTexture* RenderTexture::GetActive() {
  return ActiveTarget().Get();
}

void RenderTexture::SetActive(RenderTexture* texture) {
  ActiveTarget() = texture;
}

void RenderTargetDrawer::Set(Drawer drawer) {
  std::lock_guard lock(drawerMutex);
  InstalledDrawer() = std::move(drawer);
}

void RenderTargetDrawer::Draw(const Object& view, RenderTexture& target) {
  Drawer drawer;
  {
    std::lock_guard lock(drawerMutex);
    // The function is copied under the lock and called outside it: a drawer that itself calls Set
    // would otherwise lock the same mutex twice.
    drawer = InstalledDrawer();
  }
  // Create comes first, so the target gets its surface even when no drawer is installed.
  if (!target.Create() || !drawer) return;
  drawer(view, target);
  target.MarkChanged();
}

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : Texture("", std::clamp(width, 0, Texture2D::kMaxSide), std::clamp(height, 0, Texture2D::kMaxSide)),
      depth_(depth),
      format_(format) {}

RenderTexture* RenderTexture::New(int width, int height, int depth, RenderTextureFormat format) {
  return AssetStore::Instance().Adopt(std::make_shared<RenderTexture>(width, height, depth, format));
}

void RenderTexture::SetAntiAliasing(int samples) noexcept {
  // Rounds down to a supported count: 6 gives 4, 3 gives 2, and 0 or a negative number gives 1.
  antiAliasing_ = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 1;
}

bool RenderTexture::SetSize(int width, int height) {
  // Out-of-range sizes are refused here, while the constructor clamps them. Refusing while created
  // keeps the texel count equal to width times height.
  if (created_ || width < 0 || height < 0 || width > Texture2D::kMaxSide || height > Texture2D::kMaxSide) {
    return false;
  }
  Texture::SetSize(width, height);
  return true;
}

bool RenderTexture::Create() {
  if (created_) return true;
  if (GetWidth() <= 0 || GetHeight() <= 0) return false;
  texels_.assign(static_cast<std::size_t>(GetWidth()) * static_cast<std::size_t>(GetHeight()), Color32{});
  created_ = true;
  BumpContentVersion();
  return true;
}

void RenderTexture::DiscardContents() {
  std::fill(texels_.begin(), texels_.end(), Color32{});
  BumpContentVersion();
}

void RenderTexture::Release() {
  created_ = false;
  texels_.clear();
  texels_.shrink_to_fit();
  BumpContentVersion();
}

void RenderTexture::SimulateContentLoss() {
  Release();
}

}  // namespace engine

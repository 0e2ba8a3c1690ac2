/*
 * Answers requests from a cache keyed by URL, or queues them in pending_ behind a single download
 * that runs as a coroutine on the host. When the download ends, its body is converted once and the
 * outcome goes to each queued request. Objects handed out carry a reference from refs_, and a
 * sweep uses those references to decide what may be destroyed. The coroutines hold the group only
 * weakly, so neither a download nor the sweep task keeps it alive between steps.
 */
#include "assets/web/WebLoadGroup.h"

#include <any>
#include <exception>

#include "platform/engine/Console.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/assets/WebAssetRequests.h"

namespace club {

std::shared_ptr<WebLoadGroup> WebLoadGroup::Create(std::string name, engine::MonoBehaviour* host) {
  // The constructor is private, so std::make_shared could not call it. Shared ownership is
  // required because Load calls weak_from_this.
  return std::shared_ptr<WebLoadGroup>(new WebLoadGroup(std::move(name), host));
}

WebLoadGroup::WebLoadGroup(std::string name, engine::MonoBehaviour* host)
    : name_(std::move(name)),
      host_(host),
      refs_(AssetRefManager::Create("WebLoader")),
      lru_(std::make_unique<TwoLevelLru>(5)) {}

void WebLoadGroup::SetCapacity(std::int32_t capacity) {
  lru_ = std::make_unique<TwoLevelLru>(capacity);
  cache_.clear();
}

void WebLoadGroup::FinishFailed(const AssetLoadRequestPtr& request) {
  // An empty value replaces whatever bytes the request carried, so a failed request cannot pass on
  // old data. The result is set before Finish so that it is in place when the request completes.
  request->SetParam("__webBytes", std::any());
  request->SetResult(AssetLoadResult::Invalid());
  request->Finish();
}

void WebLoadGroup::Load(const AssetLoadRequestPtr& request) {
  if (!request) return;
  const std::string url = request->Url();
  if (const auto cached = cache_.find(url); cached != cache_.end()) {
    if (engine::Object* object = cached->second.object.Get()) {
      // Clears the mark left by a sweep, so the grace period starts anew the next time the object
      // is found unreferenced.
      cached->second.unusedSince = 0;
      request->SetResult(AssetLoadResult(refs_->GetOrCreateRef(object)));
      request->Finish();
      lru_->Touch(url);
      return;
    }
    // Destroyed behind the group's back: fetched again.
    cache_.erase(cached);
  }
  std::shared_ptr<engine::WebRequest> web;
  // A caller may supply its own web request. From here on the download is identified by that
  // request's URL, which is why pending_ is keyed by web->GetUrl() and not by url.
  if (const auto prepared = request->GetParamAs<std::shared_ptr<engine::WebRequest>>("__webRequest")) {
    web = *prepared;
  }
  if (!web) {
    web = engine::WebRequest::Get(url);
    // The body may be a bundle: held to the bundle limit.
    web->SetBodyLimit(engine::DownloadHandlerAssetBundle::kMaxBundleBytes);
  }
  // Joining a running download means the web request made or supplied above is not sent.
  if (const auto waiting = pending_.find(web->GetUrl()); waiting != pending_.end()) {
    waiting->second.push_back(request);
    return;
  }
  engine::MonoBehaviour* host = host_.Get();
  if (host == nullptr) {
    engine::Console::LogError("web group has no loader to run its download: " + url);
    FinishFailed(request);
    return;
  }
  // Sent first: a prepared request that cannot be sent leaves nothing pending behind.
  web->SendWebRequest();
  // OnDownloaded finds its waiters through pending_, so the entry must exist before the task
  // starts. The URL is also read here because the next line moves web away.
  pending_[web->GetUrl()].push_back(request);
  host->StartCoroutine(DownloadTask(weak_from_this(), std::move(web)));
}

engine::Task WebLoadGroup::DownloadTask(std::weak_ptr<WebLoadGroup> group,
                                        std::shared_ptr<engine::WebRequest> request) {
  // Both parameters live in the coroutine frame, so the web request outlasts the wait even if the
  // group does not. Dispose comes last because OnDownloaded still reads the body.
  co_await request;
  if (const std::shared_ptr<WebLoadGroup> self = group.lock()) self->OnDownloaded(*request);
  request->Dispose();
}

// The type of the first waiter decides for all of them. A null return after a successful download,
// also for a broken image, makes OnDownloaded hand out the raw bytes instead.
engine::Object* WebLoadGroup::Convert(const AssetLoadRequest& first, engine::WebRequest& request) {
  const engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  if (first.Type() != nullptr && first.Type() == types.Of<engine::Texture2D>()) {
    engine::Texture2D* texture = engine::Texture2D::New(2, 2);
    if (texture->LoadImage(request.GetData(), true)) return texture;
    // Not an image: no object rather than a placeholder cached under the URL.
    engine::Console::LogError("downloaded data is not an image: " + request.GetUrl());
    engine::DestroyImmediate(texture);
    return nullptr;
  }
  if (first.Type() != nullptr && first.Type() == types.Of<engine::TextAsset>()) {
    return engine::TextAsset::New(request.GetUrl(), request.GetText());
  }
  return nullptr;
}

void WebLoadGroup::OnDownloaded(engine::WebRequest& request) {
  const auto found = pending_.find(request.GetUrl());
  if (found == pending_.end()) return;
  // The list is taken out and its entry erased before any waiter is finished, so a Load made from
  // a completion can neither join this ended download nor alter the list being walked.
  const std::vector<AssetLoadRequestPtr> waiting = std::move(found->second);
  pending_.erase(found);
  if (waiting.empty()) return;
  const bool ok = request.GetResult() == engine::WebResult::Success;
  engine::Object* object = nullptr;
  if (!ok) {
    engine::Console::LogError(request.GetError());
  } else {
    try {
      object = Convert(*waiting.front(), request);
    } catch (const std::exception& error) {
      engine::Console::LogException(error);
    }
  }
  for (const AssetLoadRequestPtr& waiter : waiting) {
    try {
      if (object != nullptr) {
        // Cached before the waiter finishes, so a repeated load from its completion can already
        // find the object.
        cache_[waiter->Path()] = WebCacheEntry{object, 0};
        waiter->SetResult(AssetLoadResult(refs_->GetOrCreateRef(object)));
        waiter->Finish();
      } else if (ok) {
        waiter->SetParam("__webBytes", request.GetData());
        waiter->Finish();
      } else {
        FinishFailed(waiter);
      }
    } catch (const std::exception& error) {
      // One waiter's failure must not leave the others unfinished.
      engine::Console::LogException(error);
    }
  }
}

void WebLoadGroup::Sweep(bool force) {
  const std::int32_t frame = engine::Time::GetFrameCount();
  scratch_.clear();
  for (auto& [url, entry] : cache_) {
    engine::Object* object = entry.object.Get();
    if (object != nullptr && refs_->HasRef(object)) continue;
    if (entry.unusedSince == 0) entry.unusedSince = frame;
    // An object first seen unreferenced at frame 100 is kept at frame 129 (29 < 30) and may go
    // from frame 130 on, unless the recency list has its URL. Force skips both conditions, but a
    // referenced object was already passed over above.
    if (!force && (frame - entry.unusedSince < UnusedFrames || lru_->Contains(url))) continue;
    scratch_.push_back(url);
  }
  // Remove erases from cache_, which would invalidate the iterator of the loop above, hence two
  // passes. The local list also stays intact should a removal lead to another sweep.
  const std::vector<std::string> urls = std::move(scratch_);
  scratch_.clear();
  for (const std::string& url : urls) {
    try {
      Remove(url);
    } catch (const std::exception& error) {
      engine::Console::LogException(error);
    }
  }
}

void WebLoadGroup::Remove(const std::string& url) {
  const auto found = cache_.find(url);
  if (found == cache_.end()) return;
  engine::Object* object = found->second.object.Get();
  cache_.erase(found);
  if (object == nullptr) return;
  refs_->DestroyRef(object);
  engine::Destroy(object);
}

engine::Task WebLoadGroup::SweepTask(std::weak_ptr<WebLoadGroup> group) {
  while (true) {
    {
      // The strong pointer lives only inside this block. Held across the wait below, it would keep
      // the group alive for ever and the task would never end.
      const std::shared_ptr<WebLoadGroup> self = group.lock();
      if (!self) co_return;
      try {
        self->Sweep(false);
      } catch (const std::exception& error) {
        engine::Console::LogException(error);
      }
    }
    co_await engine::WaitForSeconds{SweepSeconds};
  }
}

}  // namespace club

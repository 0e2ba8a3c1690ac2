/*
 * Starts URL requests on pooled accessors and takes the finished ones back. StartRequestJson and
 * StartRequestGet refuse an empty or already loading URL, then take an accessor, hand it the
 * request and track it in active_. Update returns it to the pool once it is idle. Init must have
 * run first: without a pool, Take yields null and both start methods return false.
 */
#include "net/http/HttpAccessorManager.h"

#include "core/log/LogHook.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace TessorEngine::Http {

HttpAccessorManager* HttpAccessorManager::instance() {
  if (!instance_) {
    engine::GameObject* object = engine::GameObject::Create(ObjectName);
    engine::DontDestroyOnLoad(object);
    instance_ = object->AddComponent<HttpAccessorManager>();
  }
  return instance_.Get();
}

void HttpAccessorManager::Init() {
  pool_ = std::make_unique<club::ComponentPool<HttpAccessor>>();
  active_.clear();
}

bool HttpAccessorManager::IsLoading(const std::string& url) const {
  for (const auto& accessor : active_) {
    if (accessor && accessor->IsLoading(url)) return true;
  }
  return false;
}

HttpAccessor* HttpAccessorManager::Take() {
  if (!pool_) return nullptr;
  HttpAccessor* accessor = pool_->Get();
  if (accessor == nullptr) return nullptr;
  // Under the pool's root, which survives scene changes: a scene load does not cut a request off.
  accessor->GetTransform()->SetParent(pool_->Root(), false);
  accessor->GetGameObject()->SetActive(true);
  return accessor;
}

bool HttpAccessorManager::StartRequestJson(const std::string& url, HttpAccessor::ResponseCallback callback,
                                           std::int32_t timeout, bool retry, const std::string& json) {
  // An empty URL would be refused by the accessor with no callback ever coming: refuse it here.
  if (url.empty() || IsLoading(url)) return false;
  HttpAccessor* accessor = Take();
  if (accessor == nullptr) return false;
  // The result needs no check: the URL was tested above, and a used accessor goes back to the pool
  // only when idle and reset.
  accessor->RequestJson(url, std::move(callback), timeout, retry, json);
  active_.emplace_back(accessor);
  return true;
}

bool HttpAccessorManager::StartRequestGet(const std::string& url, HttpAccessor::ResponseCallback callback,
                                          std::int32_t timeout, bool retry,
                                          std::optional<engine::WebForm> form) {
  if (url.empty()) return false;
  if (IsLoading(url)) {
    club::LogHook::Error(HttpAccessor::LoggedUrl(url) + "--is Loading!!!!!");
    return false;
  }
  HttpAccessor* accessor = Take();
  if (accessor == nullptr) return false;
  accessor->RequestForm(url, std::move(callback), timeout, retry, std::move(form));
  active_.emplace_back(accessor);
  return true;
}

void HttpAccessorManager::Update() {
  if (!pool_) return;
  pool_->FlushReleased();
  for (auto it = active_.begin(); it != active_.end(); ++it) {
    HttpAccessor* accessor = it->Get();
    if (accessor == nullptr || !accessor->IsIdle()) continue;
    // The erase invalidates the iterator, which the return below makes harmless; with three
    // finished accessors the last one goes back on the third frame. Reset comes before Release so
    // that a pooled accessor does not hold on to its request or to a callback's captures.
    active_.erase(it);
    accessor->Reset();
    pool_->Release(accessor);
    return;
  }
}

}  // namespace TessorEngine::Http

/*
 * Counts a group of requests down to a single completion call. Add subscribes OnRequestDone to
 * each request, Submit takes the count from the list and enqueues a copy of it, and each finish
 * lowers the count and takes a reference on a valid result. When the count runs out, Complete
 * gives those references back and calls the completion callback. Requests have to be added before
 * Submit, since the count is fixed there.
 */
#include "assets/loaders/AssetLoadBatch.h"

#include "assets/loaders/AssetLoader.h"

namespace club {

AssetLoadBatch::~AssetLoadBatch() {
  // Submitted and not complete: the finished requests hold what the batch counted for them.
  const bool holding = pending_ > 0;
  // Built from the same object and method as in Add, so it equals the registered callback and
  // RemoveCallback can find it. Left registered, it would call into a destroyed batch.
  const AssetLoadCallback self(this, &AssetLoadBatch::OnRequestDone);
  for (const AssetLoadRequestPtr& request : requests_) {
    if (!request->IsFinished()) {
      request->RemoveCallback(self);
    } else if (holding && request->Result().IsValid()) {
      request->Result().Release();
    }
  }
}

AssetLoadRequestPtr AssetLoadBatch::Add(const std::string& path, const engine::TypeInfo* type,
                                        engine::GameObject* owner) {
  AssetLoadRequestPtr request = AssetLoadRequest::Get();
  request->SetPath(path);
  request->SetType(type);
  request->SetOwner(owner);
  Add(request);
  return request;
}

void AssetLoadBatch::Add(const AssetLoadRequestPtr& request) {
  if (!request) return;
  requests_.push_back(request);
  request->AddCallback(AssetLoadCallback(this, &AssetLoadBatch::OnRequestDone));
}

void AssetLoadBatch::Submit(CompletedCallback completed) {
  completed_ = std::move(completed);
  pending_ = static_cast<std::int32_t>(requests_.size());
  // A copy: a request that finishes at once may complete the batch, whose callback may reset it.
  const std::vector<AssetLoadRequestPtr> requests = requests_;
  for (const AssetLoadRequestPtr& request : requests) AssetLoader::Instance()->Enqueue(request);
}

AssetLoadRequestPtr AssetLoadBatch::Find(const std::string& path) const {
  for (const AssetLoadRequestPtr& request : requests_) {
    if (request->Path() == path) return request;
  }
  return nullptr;
}

void AssetLoadBatch::Reset() {
  requests_.clear();
  completed_ = CompletedCallback();
  pending_ = 0;
}

void AssetLoadBatch::OnRequestDone(AssetLoadRequest* request) {
  // With three requests submitted the count goes 3, 2, 1, 0, and the third finish completes the
  // batch.
  --pending_;
  if (request->Result().IsValid()) request->Result().AddRef();
  if (pending_ < 1) Complete();
}

void AssetLoadBatch::Complete() {
  for (const AssetLoadRequestPtr& request : requests_) {
    if (request->Result().IsValid()) request->Result().Release();
  }
  if (completed_) completed_(this);
}

}  // namespace club

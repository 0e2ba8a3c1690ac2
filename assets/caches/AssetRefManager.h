#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "assets/caches/AssetRef.h"

namespace club {

// Hands out one AssetRef per loaded object, keyed by the object's instance id. Made through
// Create (its references watch it through a weak pointer). Main thread only.
class AssetRefManager : public std::enable_shared_from_this<AssetRefManager> {
 public:
  static std::shared_ptr<AssetRefManager> Create(std::string name);

  // Null for no object; else the stored reference, or a new one (count 0, no parent).
  AssetRefPtr GetOrCreateRef(engine::Object* object);
  AssetRefPtr Find(int instanceId) const;
  // Forgets and destroys the object's reference.
  void DestroyRef(engine::Object* object);
  // A stored, managed reference with a count above 0.
  bool HasRef(engine::Object* object) const;
  // Forgets every reference without destroying it (counts stay as they are).
  void Clear() { refs_.clear(); }

  const std::string& Name() const { return name_; }
  std::size_t Count() const { return refs_.size(); }

 private:
  explicit AssetRefManager(std::string name) : name_(std::move(name)) {}

  std::string name_;
  std::unordered_map<int, AssetRefPtr> refs_;
};

}  // namespace club

/*
 * Copies an engine object by handing it to the routine for its kind. Scene objects, components and
 * materials go to their own copy functions; the remaining kinds are tried one by one through
 * CopyExactly, which copy-constructs the asset and gives it to the asset store.
 */
#include "platform/engine/assets/AssetCopy.h"

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/assets/AnimationClip.h"
#include "platform/engine/assets/AnimatorController.h"
#include "platform/engine/assets/AssetStore.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/Mesh.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/assets/VideoClip.h"

namespace engine {

namespace {

// A copy of exactly a T (a derived kind is not sliced into its base).
template <class T>
Object* CopyExactly(const Object* original) {
  // Null means "not this kind" and lets the caller try the next type.
  if (original == nullptr || typeid(*original) != typeid(T)) return nullptr;
  return AssetStore::Instance().Adopt(std::make_shared<T>(static_cast<const T&>(*original)));
}

}  // namespace

Object* InstantiateAsset(const Object* original) {
  if (!IsAlive(original)) {
    Console::LogError("InstantiateAsset: the object to copy is null or destroyed");
    return nullptr;
  }
  // These three match derived classes as well, through dynamic_cast.
  if (const auto* object = dynamic_cast<const GameObject*>(original)) return Instantiate(object);
  if (const auto* component = dynamic_cast<const Component*>(original)) return Instantiate(component);
  if (const auto* material = dynamic_cast<const Material*>(original)) return Material::NewCopy(*material);
  // The order of this list does not matter, since an object has exactly one dynamic type. A new
  // copyable kind must be added here, or it ends in the error below.
  for (Object* (*copy)(const Object*) :
       {&CopyExactly<TextAsset>, &CopyExactly<AudioClip>, &CopyExactly<VideoClip>,
        &CopyExactly<AnimationClip>, &CopyExactly<AnimatorController>,
        &CopyExactly<AnimatorOverrideController>, &CopyExactly<Mesh>, &CopyExactly<Texture2D>}) {
    if (Object* made = copy(original)) return made;
  }
  Console::LogError("InstantiateAsset: a " + original->GetTypeName() + " cannot be copied");
  return nullptr;
}

}  // namespace engine

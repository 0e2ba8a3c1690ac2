/*
 * Fills the type registry with the asset classes and tests objects against a type known only at
 * run time. Lookups by name depend on the registration having run, which is why AssetKindType
 * calls it first. Both tests treat a null type as a match for anything, but refuse a null object.
 */
#include "platform/engine/assets/AssetTypes.h"

#include <mutex>

#include "platform/engine/EngineTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/assets/AnimationClip.h"
#include "platform/engine/assets/AnimatorController.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/AssetBundleManifest.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/assets/DataAsset.h"
#include "platform/engine/assets/Font.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/Mesh.h"
#include "platform/engine/assets/RenderTexture.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/assets/SkeletonDataAsset.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/SpriteAtlas.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/assets/VideoClip.h"

namespace engine {

// If the list throws, the flag stays unset and the next call runs the whole list again. Nothing
// called from inside the list may call this function, since call_once would then wait on itself.
void RegisterAssetTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterEngineTypes();
    TypeRegistry& types = TypeRegistry::Instance();
    // Each base is listed ahead of the classes derived from it. The strings are lookup keys:
    // AssetKindType finds types by these names, so a renamed one has to change there too.
    types.Register<Texture, Object>("engine.Texture");
    types.Register<Texture2D, Texture>("engine.Texture2D");
    types.Register<RenderTexture, Texture>("engine.RenderTexture");
    types.Register<Sprite, Object>("engine.Sprite");
    types.Register<SpriteAtlas, Object>("engine.SpriteAtlas");
    types.Register<Shader, Object>("engine.Shader");
    types.Register<Material, Object>("engine.Material");
    types.Register<TextAsset, Object>("engine.TextAsset");
    types.Register<AudioClip, Object>("engine.AudioClip");
    types.Register<VideoClip, Object>("engine.VideoClip");
    types.Register<AnimationClip, Object>("engine.AnimationClip");
    types.Register<RuntimeAnimatorController, Object>("engine.RuntimeAnimatorController");
    types.Register<AnimatorController, RuntimeAnimatorController>("engine.AnimatorController");
    types.Register<AnimatorOverrideController, RuntimeAnimatorController>(
        "engine.AnimatorOverrideController");
    types.Register<Mesh, Object>("engine.Mesh");
    types.Register<Font, Object>("engine.Font");
    types.Register<SkeletonDataAsset, Object>("engine.SkeletonDataAsset");
    types.Register<DataAsset, Object>("engine.DataAsset");
    types.Register<AssetBundleManifest, Object>("engine.AssetBundleManifest");
    types.Register<AssetBundle, Object>("engine.AssetBundle");
    RegisterEngineComponentFields();
  });
}

// Compares the dynamic type, so a Texture2D tested against the type of Texture gives false here
// and true in IsA.
bool IsExactly(const Object* object, const TypeInfo* type) {
  if (object == nullptr) return false;
  if (type == nullptr) return true;
  return std::type_index(typeid(*object)) == type->GetCppType();
}

bool IsA(const Object* object, const TypeInfo* type) {
  if (object == nullptr) return false;
  return type == nullptr || type->IsInstance(object);
}

}  // namespace engine

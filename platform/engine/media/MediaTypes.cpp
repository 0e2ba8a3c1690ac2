/*
 * Enters the media classes in the type registry under their script-visible names and bases. Engine
 * and asset types go in first, then the media classes, and finally their stored fields.
 */
#include "platform/engine/media/MediaTypes.h"

#include "platform/engine/EngineTypes.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/AssetTypes.h"
#include "platform/engine/media/Animation.h"
#include "platform/engine/media/Animator.h"
#include "platform/engine/media/AudioListener.h"
#include "platform/engine/media/AudioSource.h"
#include "platform/engine/media/Camera.h"
#include "platform/engine/media/MediaComponentFields.h"
#include "platform/engine/media/MeshRenderers.h"
#include "platform/engine/media/ParticleSystem.h"

namespace engine {

void RegisterMediaTypes() {
  RegisterEngineTypes();
  RegisterAssetTypes();
  TypeRegistry& types = TypeRegistry::Instance();
  // The media components are driven by the engine; scripts see them as plain behaviours and
  // components, whatever C++ base carries their life cycle.
  types.Register<AudioListener, Behaviour>("engine.AudioListener");
  types.Register<AudioSource, Behaviour>("engine.AudioSource");
  types.Register<Camera, Behaviour>("engine.Camera");
  types.Register<Animator, Behaviour>("engine.Animator");
  types.Register<Animation, Behaviour>("engine.Animation");
  // In C++ this derives from MonoBehaviour, but the registry places it directly under Component,
  // unlike Animator and Animation, which appear as behaviours.
  types.Register<ParticleSystem, Component>("engine.ParticleSystem");
  // Renderer is registered ahead of the four types that name it as their base; keep that order
  // when adding another renderer.
  types.Register<Renderer, Component>("engine.Renderer");
  types.Register<ParticleSystemRenderer, Renderer>("engine.ParticleSystemRenderer");
  types.Register<MeshRenderer, Renderer>("engine.MeshRenderer");
  types.Register<SpriteRenderer, Renderer>("engine.SpriteRenderer");
  types.Register<SkinnedMeshRenderer, Renderer>("engine.SkinnedMeshRenderer");
  types.Register<MeshFilter, Component>("engine.MeshFilter");
  // Runs last, when every media class above is already in the registry.
  RegisterMediaComponentFields();
}

}  // namespace engine

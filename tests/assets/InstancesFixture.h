#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "assets/caches/AudioCache.h"
#include "assets/caches/ObjectCache.h"
#include "assets/objects/ObjectManager.h"
#include "assets/caches/ParticleCache.h"
#include "assets/objects/ParticleManager.h"
#include "platform/engine/media/MediaTypes.h"
#include "platform/engine/media/MeshRenderers.h"
#include "tests/assets/AssetsFixture.h"

namespace club::test {

// The asset facade over a bundle root that also holds effect templates ("bomb": a one-shot main
// system of 2 s with a child system; "trail": only a child system), an object template "dragon"
// with an animator (states "idle", looping, and "attack", one pass of 1 s; two clips named "roar"
// of 0.5 s and 2 s in that order) and a mesh renderer, and the audio clips of AssetsFixture. The
// caches and managers start fresh in every case.
class InstancesFixture : public AssetsFixture {
 protected:
  InstancesFixture() {
    engine::RegisterMediaTypes();
    ResetTypes();
  }
  ~InstancesFixture() override { ResetTypes(); }

  static void ResetTypes() {
    ParticleManager::ResetForTests();
    ParticleCache::ResetForTests();
    Tessor::Common::ObjectManager::ResetForTests();
    ObjectCache::ResetForTests();
    AudioCache::ResetForTests();
  }

  void BuildInstanceContent() {
    using nlohmann::json;
    const json oneShot = {{"type", "engine.ParticleSystem"},
                          {"fields", {{"duration", 2.0}, {"loop", false}, {"playOnAwake", false}}}};
    const json child = {{"type", "engine.ParticleSystem"}, {"fields", {{"playOnAwake", false}}}};
    Write("Assets/Arts/effect/prefab/bomb.prefab",
          {{"kind", "template"},
           {"root",
            {{"name", "bomb"},
             {"components", {oneShot}},
             {"children", {{{"name", "spark"}, {"components", {child}}, {"children", json::array()}}}}}}});
    Write("Assets/Arts/effect/prefab/trail.prefab",
          {{"kind", "template"},
           {"root",
            {{"name", "trail"},
             {"components", json::array()},
             {"children", {{{"name", "glow"}, {"components", {child}}, {"children", json::array()}}}}}}});
    content.Bundle("particle/effects.bundle", {"Assets/Arts/effect/prefab/"});

    Write("Assets/Arts/object/anim/idle.anim", {{"length", 1.0}, {"wrapMode", "loop"}});
    Write("Assets/Arts/object/anim/attack.anim", {{"length", 1.0}, {"wrapMode", "once"}});
    Write("Assets/Arts/object/anim/a/roar.anim", {{"length", 0.5}, {"wrapMode", "once"}});
    Write("Assets/Arts/object/anim/b/roar.anim", {{"length", 2.0}, {"wrapMode", "once"}});
    Write("Assets/Arts/object/anim/dragon.controller",
          {{"clips",
            {{{"asset", "Assets/Arts/object/anim/idle.anim"}},
             {{"asset", "Assets/Arts/object/anim/attack.anim"}},
             {{"asset", "Assets/Arts/object/anim/a/roar.anim"}},
             {{"asset", "Assets/Arts/object/anim/b/roar.anim"}}}},
           {"states", {{{"name", "idle"}}, {{"name", "attack"}}}}});
    Write("Assets/Arts/object/prefab/dragon.prefab",
          {{"kind", "template"},
           {"root",
            {{"name", "dragon"},
             {"components",
              {{{"type", "engine.Animator"},
                {"fields", {{"controller", {{"asset", "Assets/Arts/object/anim/dragon.controller"}}}}}},
               {{"type", "engine.MeshRenderer"}, {"fields", json::object()}}}},
             {"children", {{{"name", "body"}, {"components", json::array()}, {"children", json::array()}}}}}}});
    content.Bundle("object/objects.bundle", {"Assets/Arts/object/"});

    for (const char* clip : {"click", "coin"}) {
      content.Wav(std::string("Assets/Arts/audio/") + clip + ".wav", 2.0);
    }
    content.Bundle("audio/audio.bundle", {"Assets/Arts/audio/"});
    content.Build(Assets::BundleRootPath());
  }

  // Content built and the facade started.
  void StartWithContent() {
    BuildInstanceContent();
    Start();
  }

  void Write(const std::string& path, const nlohmann::json& value) { content.File(path, value.dump()); }
  // Ticks whole frames until `seconds` of game time have passed.
  void Advance(double seconds) { Tick(static_cast<int>(seconds / 0.125 + 0.5)); }
};

}  // namespace club::test

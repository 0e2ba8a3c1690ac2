#pragma once

#include <map>
#include <memory>
#include <string>

#include "assets/caches/AssetRefSet.h"
#include "assets/pools/IRecyclable.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/Stream.h"

namespace club {

// One loaded bundle of a root (or a failed load: no bundle object). Main thread only.
class BundleEntry : public IRecyclable {
 public:
  engine::Ref<engine::AssetBundle> bundle;
  // One hold on the bundle reference of each loaded dependency.
  std::unique_ptr<AssetRefSet> DependencyRefs;
  std::int32_t LoadFrame = 0;
  // Frame at which a sweep first found it unused; 0: not marked.
  std::int32_t UnusedSince = 0;
  // The stream the bundle reads from, closed when the bundle goes.
  std::shared_ptr<engine::Stream> stream;
  std::unique_ptr<std::map<std::string, engine::Ref<engine::Object>>> LoadedAssets;

  void CloseStream() {
    if (stream) stream->Close();
    stream.reset();
  }

  void Reset() override {
    bundle.Reset();
    CloseStream();
    LoadFrame = 0;
    UnusedSince = 0;
    if (DependencyRefs) DependencyRefs->ReleaseAll();
    DependencyRefs.reset();
    if (LoadedAssets) LoadedAssets->clear();
  }
};

}  // namespace club

#include "platform/skeleton/SkeletonTypes.h"

#include "platform/engine/EngineTypes.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace skeleton {

void RegisterSkeletonTypes() {
  engine::RegisterEngineTypes();
  engine::TypeRegistry::Instance().Register<SkeletonAnimation, engine::MonoBehaviour>(
      "skeleton.SkeletonAnimation");
}

}  // namespace skeleton

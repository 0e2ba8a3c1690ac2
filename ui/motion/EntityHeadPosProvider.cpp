/*
 * Returns the own transform from a cached Ref, refetching whenever that Ref is empty.
 */
#include "ui/motion/EntityHeadPosProvider.h"

namespace club {

engine::Transform* EntityHeadPosProvider::GetCachedTransform() {
  if (!cachedTransform_) cachedTransform_ = GetTransform();
  return cachedTransform_.Get();
}

}  // namespace club

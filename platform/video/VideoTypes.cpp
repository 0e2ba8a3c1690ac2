#include "platform/video/VideoTypes.h"

#include "platform/engine/EngineTypes.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/video/MediaPlayer.h"

namespace video {

void RegisterVideoTypes() {
  engine::RegisterEngineTypes();
  engine::TypeRegistry::Instance().Register<MediaPlayer, engine::MonoBehaviour>("video.MediaPlayer");
}

}  // namespace video

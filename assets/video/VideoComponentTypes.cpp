/*
 * Makes three panel video components known to the engine in two steps: each class goes into the
 * type registry under its name with its base class, then a table ties its field names to members.
 * The video types go in before both steps.
 */
#include "assets/video/VideoComponentTypes.h"

#include "assets/video/OrvaneAVComponentScript.h"
#include "assets/video/PigVedio.h"
#include "assets/video/RobotVideo.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/FieldTable.h"
#include "platform/video/VideoTypes.h"

namespace club {
namespace {

void RegisterFields() {
  // References and plain values are entered separately. The Lua callback and the event
  // subscription of RobotVideo have no entry, so its table does not cover them.
  engine::FieldTable<PigVedio>()
      .Reference("m_PlayingPlayer", &PigVedio::m_PlayingPlayer)
      .Reference("rawImage", &PigVedio::rawImage)
      .Register("PigVedio");
  engine::FieldTable<RobotVideo>()
      .Reference("mediaPlayer", &RobotVideo::mediaPlayer)
      .Reference("displayUGUI", &RobotVideo::displayUGUI)
      .Value("timeMs", &RobotVideo::timeMs)
      .Value("videoPath", &RobotVideo::videoPath)
      .Register("RobotVideo");
  engine::FieldTable<OrvaneAVComponentScript>()
      .Reference("displayUGUI", &OrvaneAVComponentScript::displayUGUI)
      .Reference("mediaPlayer", &OrvaneAVComponentScript::mediaPlayer)
      .Value("videoPath", &OrvaneAVComponentScript::videoPath)
      .Register("OrvaneAVComponentScript");
}

}  // namespace

void RegisterVideoComponentTypes() {
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  // PigVedio stands for the whole group: once it is known, a repeated call returns before
  // registering anything twice.
  if (types.Of<PigVedio>() != nullptr) return;
  video::RegisterVideoTypes();
  types.Register<PigVedio, engine::MonoBehaviour>("PigVedio");
  types.Register<RobotVideo, engine::MonoBehaviour>("RobotVideo");
  types.Register<OrvaneAVComponentScript, engine::MonoBehaviour>("OrvaneAVComponentScript");
  RegisterFields();
}

}  // namespace club

#include "assets/VideoComponentTypes.h"

#include <nlohmann/json.hpp>

#include "assets/OrvaneAVComponentScript.h"
#include "assets/PigVedio.h"
#include "assets/RobotVideo.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/assets/FieldValues.h"
#include "platform/engine/ui/UIComponentFields.h"
#include "platform/video/VideoTypes.h"

namespace club {
namespace {

namespace fv = engine::field_values;
using engine::TemplateReader;
using engine::TemplateWriter;
using nlohmann::json;

using engine::UI::ReadReferenceMember;

void RegisterFields() {
  engine::ComponentFields::Register<PigVedio>(
      "PigVedio",
      [](PigVedio& c, const json& f, TemplateReader& r) {
        ReadReferenceMember(c, &PigVedio::m_PlayingPlayer, f, "m_PlayingPlayer", r);
        ReadReferenceMember(c, &PigVedio::rawImage, f, "rawImage", r);
      },
      [](const PigVedio& c, json& f, TemplateWriter& w) {
        f["m_PlayingPlayer"] = w.Object(c.m_PlayingPlayer.Get());
        f["rawImage"] = w.Object(c.rawImage.Get());
      });
  engine::ComponentFields::Register<RobotVideo>(
      "RobotVideo",
      [](RobotVideo& c, const json& f, TemplateReader& r) {
        ReadReferenceMember(c, &RobotVideo::mediaPlayer, f, "mediaPlayer", r);
        ReadReferenceMember(c, &RobotVideo::displayUGUI, f, "displayUGUI", r);
        c.timeMs = fv::Float(f, "timeMs", c.timeMs);
        c.videoPath = fv::String(f, "videoPath", c.videoPath);
      },
      [](const RobotVideo& c, json& f, TemplateWriter& w) {
        f["mediaPlayer"] = w.Object(c.mediaPlayer.Get());
        f["displayUGUI"] = w.Object(c.displayUGUI.Get());
        f["timeMs"] = c.timeMs;
        f["videoPath"] = c.videoPath;
      });
  engine::ComponentFields::Register<OrvaneAVComponentScript>(
      "OrvaneAVComponentScript",
      [](OrvaneAVComponentScript& c, const json& f, TemplateReader& r) {
        ReadReferenceMember(c, &OrvaneAVComponentScript::displayUGUI, f, "displayUGUI", r);
        ReadReferenceMember(c, &OrvaneAVComponentScript::mediaPlayer, f, "mediaPlayer", r);
        c.videoPath = fv::String(f, "videoPath", c.videoPath);
      },
      [](const OrvaneAVComponentScript& c, json& f, TemplateWriter& w) {
        f["displayUGUI"] = w.Object(c.displayUGUI.Get());
        f["mediaPlayer"] = w.Object(c.mediaPlayer.Get());
        f["videoPath"] = c.videoPath;
      });
}

}  // namespace

void RegisterVideoComponentTypes() {
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  if (types.Of<PigVedio>() != nullptr) return;
  video::RegisterVideoTypes();
  types.Register<PigVedio, engine::MonoBehaviour>("PigVedio");
  types.Register<RobotVideo, engine::MonoBehaviour>("RobotVideo");
  types.Register<OrvaneAVComponentScript, engine::MonoBehaviour>("OrvaneAVComponentScript");
  RegisterFields();
}

}  // namespace club

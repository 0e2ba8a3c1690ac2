/*
 * Makes the media player and the video surface known to the type registry and gives each a reader
 * and a writer for its JSON fields. A reader passes the component's present value as the default
 * for a missing key, so a partial record changes just what it names. Both sides use the same keys,
 * with enums stored as integers, so a key changed in a writer must change in its reader too.
 */
#include "platform/video/VideoTypes.h"

#include <nlohmann/json.hpp>

#include "platform/engine/EngineTypes.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/AssetTypes.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/ui/UITypes.h"
#include "platform/video/MediaPlayer.h"
#include "platform/video/VideoSurface.h"

namespace video {
namespace {

using nlohmann::json;

// The bound `high` is inclusive and has to grow with the enum. With `high` 1, as for scaleMode, 0
// and 1 are cast and 2 throws std::invalid_argument. A missing key gives the fallback unchecked.
template <class Enum>
Enum EnumField(const json& fields, const char* key, Enum fallback, int high) {
  auto it = fields.find(key);
  if (it == fields.end()) return fallback;
  const int value = it->get<int>();
  if (value < 0 || value > high)
    throw std::invalid_argument(std::string("bad ") + key + " " + std::to_string(value));
  return static_cast<Enum>(value);
}

}  // namespace

void RegisterVideoTypes() {
  engine::RegisterEngineTypes();
  engine::RegisterAssetTypes();
  engine::TypeRegistry::Instance().Register<MediaPlayer, engine::MonoBehaviour>("video.MediaPlayer");
  engine::ComponentFields::Register<MediaPlayer>(
      "video.MediaPlayer",
      [](MediaPlayer& m, const json& fields, engine::TemplateReader&) {
        // Location and path go in through one call, each falling back on its own present value, so
        // a record with just a path keeps the location.
        m.SetMediaPath(EnumField(fields, "location", m.GetMediaLocation(), 4),
                       fields.value("path", m.GetMediaPath()));
        m.SetLoop(fields.value("loop", m.GetLoop()));
        m.SetAutoOpen(fields.value("autoOpen", m.GetAutoOpen()));
        m.SetAutoStart(fields.value("autoStart", m.GetAutoStart()));
        m.SetFallbackStereoPacking(EnumField(fields, "stereoPacking", m.GetFallbackStereoPacking(), 2));
        m.GetPlatformOptions().audioOutput =
            EnumField(fields, "audioOutput", m.GetPlatformOptions().audioOutput, 1);
      },
      [](const MediaPlayer& m, json& fields, engine::TemplateWriter&) {
        fields["location"] = static_cast<int>(m.GetMediaLocation());
        fields["path"] = m.GetMediaPath();
        fields["loop"] = m.GetLoop();
        fields["autoOpen"] = m.GetAutoOpen();
        fields["autoStart"] = m.GetAutoStart();
        fields["stereoPacking"] = static_cast<int>(m.GetFallbackStereoPacking());
        fields["audioOutput"] = static_cast<int>(m.GetPlatformOptions().audioOutput);
      });

  engine::UI::RegisterUITypes();
  engine::TypeRegistry::Instance().Register<VideoSurface, engine::UI::RawImage>("video.VideoSurface");
  engine::ComponentFields::Register<VideoSurface>(
      "video.VideoSurface",
      [](VideoSurface& s, const json& fields, engine::TemplateReader& reader) {
        s.SetScaleMode(EnumField(fields, "scaleMode", s.GetScaleMode(), 1));
        s.SetNoDefaultDisplay(fields.value("noDefaultDisplay", s.GetNoDefaultDisplay()));
        // A missing or null reference leaves the surface's player as it is.
        if (auto it = fields.find("mediaPlayer"); it != fields.end() && !it->is_null()) {
          // The callback holds a Ref instead of a bare pointer, so it does nothing if the surface
          // is gone when it runs. An object of another type casts to null, which sets no player.
          engine::Ref<VideoSurface> self = &s;
          reader.Object(*it, [self](engine::Object* object) {
            if (self) self->SetMediaPlayer(dynamic_cast<MediaPlayer*>(object));
          });
        }
      },
      [](const VideoSurface& s, json& fields, engine::TemplateWriter& writer) {
        fields["mediaPlayer"] = writer.Object(s.GetMediaPlayer());
        fields["scaleMode"] = static_cast<int>(s.GetScaleMode());
        fields["noDefaultDisplay"] = s.GetNoDefaultDisplay();
      });
}

}  // namespace video

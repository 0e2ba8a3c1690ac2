/*
 * Publishes the three video components, the media player and its two enumerations to Lua. The
 * components share one pattern: functions start and steer playback, OnVideoEvent can be called
 * from scripts, and variables expose the player and the display. Video paths are handled by a
 * shared template that turns an empty path into nil and back. The player itself is published
 * without playback functions, so scripts steer it through the components.
 */
#include <cstdint>
#include <string>

#include "assets/video/OrvaneAVComponentScript.h"
#include "assets/video/PigVedio.h"
#include "assets/video/RobotVideo.h"
#include "bindings/media/MediaWraps.h"
#include "platform/engine/GameObject.h"
#include "platform/video/MediaPlayer.h"
#include "platform/video/MediaTypes.h"
#include "platform/video/VideoSurface.h"

namespace club::bindings {

namespace {

using bridge::Case;
using bridge::Field;
using bridge::Fixed;
using bridge::NullableString;
using bridge::Overloads;
using video::ErrorCode;
using video::EventType;
using video::MediaPlayer;

// A path variable reads nil while it holds no text, as a field that was never written.
template <class C, std::string C::*Path>
bridge::VariableFunctions PathVariable() {
  // The member pointer is a template argument, so the lambdas need no capture and can themselves
  // be passed as template arguments. Writing nil stores an empty string, which the getter reports
  // as nil again, so the two directions agree.
  return {bridge::Get<[](C& c) -> NullableString {
            if ((c.*Path).empty()) return std::nullopt;
            return c.*Path;
          }>,
          bridge::Set<[](C& c, NullableString path) { c.*Path = path.value_or(""); }>};
}

}  // namespace

void PigVedioWrap::Register(bridge::LuaState& L) {
  using P = PigVedio;
  L.BeginClass<P, engine::MonoBehaviour>("PigVedio");
  // The name arrives as a string of its own and lives until Play returns. Unlike a url in the web
  // caches, it is not declared as nullable.
  L.Function("Play", Fixed<[](P* p, std::string name, bool loop) { p->Play(name, loop); }>);
  L.Function("PlayEnd", Fixed<&P::PlayEnd>);
  L.Function("OnVideoEvent", Fixed<&P::OnVideoEvent>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("m_PlayingPlayer", Field<&P::m_PlayingPlayer>);
  L.Variable("rawImage", Field<&P::rawImage>);
  L.EndClass();
}

void RobotVideoWrap::Register(bridge::LuaState& L) {
  using R = RobotVideo;
  L.BeginClass<R, engine::MonoBehaviour>("RobotVideo");
  L.Function("SetVideoPath", Fixed<&R::SetVideoPath>);
  L.Function("ResetMediaPlayer", Fixed<&R::ResetMediaPlayer>);
  L.Function("AddDisplayUgui", Fixed<&R::AddDisplayUgui>);
  L.Function("Play", Fixed<&R::Play>);
  L.Function("GetTimeMs", Fixed<&R::GetTimeMs>);
  L.Function("Seek", Fixed<&R::Seek>);
  L.Function("RegisterCallback", Fixed<&R::RegisterCallback>);
  L.Function("OnVideoEvent", Fixed<&R::OnVideoEvent>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("mediaPlayer", Field<&R::mediaPlayer>);
  L.Variable("displayUGUI", Field<&R::displayUGUI>);
  L.Variable("timeMs", Field<&R::timeMs>);
  L.Variable("callback", Field<&R::callback>);
  // The type and the member must both be named, because the template needs them to reach the right
  // field of the right class.
  L.Variable("videoPath", PathVariable<R, &R::videoPath>());
  L.EndClass();
}

void OrvaneAVComponentScriptWrap::Register(bridge::LuaState& L) {
  using A = OrvaneAVComponentScript;
  L.BeginClass<A, engine::MonoBehaviour>("OrvaneAVComponentScript");
  L.Function("RegisterCallback", Fixed<&A::RegisterCallback>);
  // Two forms are offered, told apart by the number of arguments: with three the shorter LoadVideo
  // call is made, with four autoPlay is passed as well.
  L.Function("LoadVideo",
             Overloads<Case<[](A* a, std::int32_t kind, std::string path, bool loop) {
                         // Since autoPlay is not given, LoadVideo itself settles what happens, and
                         // no default is repeated here.
                         return a->LoadVideo(kind, path, loop);
                       }>,
                       Case<[](A* a, std::int32_t kind, std::string path, bool loop, bool autoPlay) {
                         return a->LoadVideo(kind, path, loop, autoPlay);
                       }>>);
  L.Function("Play", Fixed<&A::Play>);
  L.Function("RePlay", Fixed<&A::RePlay>);
  L.Function("Stop", Fixed<&A::Stop>);
  L.Function("Seek", Fixed<&A::Seek>);
  L.Function("GetTimeMs", Fixed<&A::GetTimeMs>);
  L.Function("SetVideoPath", Fixed<&A::SetVideoPath>);
  L.Function("ResetMediaPlayer", Fixed<&A::ResetMediaPlayer>);
  L.Function("OnVideoEvent", Fixed<&A::OnVideoEvent>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("displayUGUI", Field<&A::displayUGUI>);
  L.Variable("mediaPlayer", Field<&A::mediaPlayer>);
  L.Variable("callback", Field<&A::callback>);
  L.Variable("videoPath", PathVariable<A, &A::videoPath>());
  L.EndClass();
}

void VideoWraps::Register(bridge::LuaState& L) {
  // Only equality and text conversion are added, which is enough for a script to hold, compare and
  // print a player.
  L.BeginClass<MediaPlayer, engine::MonoBehaviour>("MediaPlayer", "video.MediaPlayer");
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();

  L.BeginEnum<EventType>("EventType", "video.EventType");
  // Runs from zero up to and including FinishedBuffering, so the event kinds must be numbered
  // without gaps and FinishedBuffering must stay the last. A kind added after it would not reach
  // the scripts.
  for (int kind = 0; kind <= static_cast<int>(EventType::FinishedBuffering); ++kind) {
    const auto type = static_cast<EventType>(kind);
    // The Lua name comes from EventTypeName, so a renamed event kind changes the name that scripts
    // must use.
    L.EnumValue(video::EventTypeName(type), type);
  }
  L.Function("IntToEnum", &bridge::IntToEnum);
  L.EndEnum();

  L.BeginEnum<ErrorCode>("ErrorCode", "video.ErrorCode");
  // Error codes are listed by hand, unlike the event kinds, so a new code needs its own line.
  L.EnumValue("None", ErrorCode::None);
  L.EnumValue("LoadFailed", ErrorCode::LoadFailed);
  L.EnumValue("DecodeFailed", ErrorCode::DecodeFailed);
  L.Function("IntToEnum", &bridge::IntToEnum);
  L.EndEnum();
}

}  // namespace club::bindings

/*
 * Publishes the web image and web video caches to Lua, each with functions on the manager object
 * and static ones whose names begin with S_. Two helpers translate script values first: one
 * insists on a url, the other turns a table of urls into an optional list. Both managers have the
 * MonoBehaviourSingle template as their base table.
 */
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/web/LoadWebImageMgr.h"
#include "assets/video/LoadWebVideoMgr.h"
#include "bindings/framework/MonoBehaviourSingleWrap.h"
#include "bindings/media/MediaWraps.h"
#include "platform/bridge/Containers.h"

namespace club::bindings {

namespace {

using bridge::Fixed;
using bridge::NullableString;
using ImageMgr = LoadWebImageMgr;
using VideoMgr = LoadWebVideoMgr;
using TextureCallback = LoadWebImageMgr::TextureCallback;

// The caches key their files and lists by the URL: a nil URL is the caller's fault, never "".
const std::string& RequireUrl(const NullableString& url, const char* member) {
  // The member name is put in front, so the script author can see which of the several url
  // functions was called with nil.
  if (!url) throw std::invalid_argument(std::string(member) + ": the url is nil");
  return *url;
}

// A Lua table of strings, an array object from the host, or nil (no array).
std::optional<std::vector<std::string>> Urls(const std::shared_ptr<bridge::StringArray>& urls) {
  // Nil stays distinct from an empty table: it becomes no list at all, while an empty table
  // becomes a list with no entries.
  if (urls == nullptr) return std::nullopt;
  // The strings are copied, so the manager's list does not change when the script later alters its
  // table.
  return urls->items;
}

}  // namespace

void LoadWebImageMgrWrap::Register(bridge::LuaState& L) {
  L.BeginClass<ImageMgr, TessorEngine::Utility::MonoBehaviourSingle<ImageMgr>>("LoadWebImageMgr");
  L.Function("LoadImage", Fixed<[](ImageMgr* m, NullableString url, TextureCallback callback) {
               // The check runs before the manager is called, so a nil url starts no load and the
               // callback is not handed over.
               m->LoadImage(RequireUrl(url, "LoadImage"), callback);
             }>);
  L.Function("ReleaseImage", Fixed<[](ImageMgr* m, engine::Texture* texture) { m->ReleaseImage(texture); }>);
  L.Function("ReleaseAll", Fixed<&ImageMgr::ReleaseAll>);
  L.Function("LateUpdate", Fixed<[](ImageMgr* m) { m->LateUpdate(); }>);
  L.Function("PreLoadImage", Fixed<[](ImageMgr* m, std::shared_ptr<bridge::StringArray> urls) {
               m->PreLoadImage(Urls(urls));
             }>);
  // Here nil is passed on as an empty string and does not raise an error, unlike in LoadImage and
  // ExistsFile.
  L.Function("RreLoadImageToDic",
             Fixed<[](ImageMgr* m, NullableString url) { m->RreLoadImageToDic(url.value_or("")); }>);
  L.Function("ExistsFile",
             Fixed<[](ImageMgr* m, NullableString url) { return m->ExistsFile(RequireUrl(url, "ExistsFile")); }>);
  // The S_ functions take no manager argument, so a script can call them without holding the
  // object.
  L.Function("S_PreLoadImage",
             Fixed<[](std::shared_ptr<bridge::StringArray> urls) { ImageMgr::S_PreLoadImage(Urls(urls)); }>);
  L.Function("S_RreLoadImageToDic",
             Fixed<[](NullableString url) { ImageMgr::S_RreLoadImageToDic(url.value_or("")); }>);
  L.Function("S_ExistsFile",
             Fixed<[](NullableString url) { return ImageMgr::S_ExistsFile(RequireUrl(url, "S_ExistsFile")); }>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
}

void LoadWebVideoMgrWrap::Register(bridge::LuaState& L) {
  L.BeginClass<VideoMgr, TessorEngine::Utility::MonoBehaviourSingle<VideoMgr>>("LoadWebVideoMgr");
  L.Function("LoadVideo", Fixed<[](VideoMgr* m, NullableString url, VideoMgr::NameCallback callback) {
               m->LoadVideo(RequireUrl(url, "LoadVideo"), callback);
             }>);
  // The static form names itself in the error, so its message can be told from that of LoadVideo.
  L.Function("S_LoadVideo", Fixed<[](NullableString url, VideoMgr::NameCallback callback) {
               VideoMgr::S_LoadVideo(RequireUrl(url, "S_LoadVideo"), callback);
             }>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
}

}  // namespace club::bindings

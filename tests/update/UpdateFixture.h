/*
 * Gives each update test a clean start: the static settings, preferences, paths and service
 * manager are reset before the test, and several of them again after it. Requests of the service
 * manager do not reach a network; a poster records them in `posted` and answers from `replies`. A
 * control usually travels from ControlXml through Data and Good into `replies`, and from there to
 * the callback of the request, so a test fills the list before it starts a load. MakeScreen adds a
 * screen for tests that look at boxes, captions or log text.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "assets/loaders/ResourcePaths.h"
#include "assets/loaders/ResourcesSetting.h"
#include "core/crypto/CryptoUtil.h"
#include "services/account/YQHttpResult.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "core/native/AndroidNativeToolsBridge.h"
#include "tests/core/CoreFixture.h"
#include "update/OrvaneLanguchGameHotUpdate.h"
#include "update/ServiceManager.h"
#include "update/UpdateUIControl.h"

namespace club::test {

// The core on a fresh data folder, an Android layout, a packaged-files folder, fresh stored
// preferences and a service manager whose requests the test answers (`replies`, in order; an
// exhausted list leaves the request unanswered).
class UpdateFixture : public CoreFixture {
 protected:
  UpdateFixture() {
    packagedDir = dataDir.Path() / "packaged";
    std::filesystem::create_directories(packagedDir);
    engine::LaunchSettings::SetSettings({{"PackagedFilesDir", packagedDir.string()}});
    ResourcesSetting::SetPlatform(engine::RuntimePlatform::Android);
    ResourcePaths::ResetAllForTests();
    AndroidNativeToolsBridge::ResetForTests();
    engine::PlayerPrefs::Unload();
    ServiceManager::ResetForTests();
    CryptoUtil::Enabled = false;
    // The poster captures this fixture while ServiceManager holds it statically, so the destructor
    // has to take it out again before the fixture is gone.
    ServiceManager::SetPoster([this](const std::string& url, const nlohmann::ordered_json& body,
                                     ServiceManager::ReplyCallback callback) {
      posted.push_back({url, body});
      if (next < replies.size()) {
        // The reply is copied and `next` moved on before the callback runs: a callback that posts
        // again then gets the following reply, and may change `replies` without harming the one in
        // use.
        const YQHttpResult reply = replies[next++];
        callback(reply);
      }
    });
  }
  ~UpdateFixture() override {
    ServiceManager::SetPoster(nullptr);
    ServiceManager::ResetForTests();
    ServiceManager::StopServiceHook = nullptr;
    engine::PlayerPrefs::Unload();
    // A loaded reply can switch this static on, as the devserver test expects for an encrypted
    // answer, so it must not leak into the next test.
    CryptoUtil::Enabled = false;
  }

  static YQHttpResult Reply(int code, std::string message,
                            std::optional<nlohmann::ordered_json> data = std::nullopt) {
    YQHttpResult reply(code, std::move(message));
    reply.Data = std::move(data);
    return reply;
  }
  static nlohmann::ordered_json Data(const std::string& controlXml) {
    nlohmann::ordered_json data = {{"server_addr", "10.0.0.7"},
                                   {"server_port", 9101},
                                   {"http_addr", "svc.example"},
                                   {"http_port", 8443},
                                   {"encrypt", true}};
    // `val` is a string holding JSON, not a nested object, so the control is text inside JSON
    // inside a string. Without a control it is an empty string, not an empty object.
    data["val"] =
        controlXml.empty() ? std::string() : nlohmann::ordered_json{{"bod_ndefz_diluno", controlXml}}.dump();
    return data;
  }
  static YQHttpResult Good(const std::string& controlXml) { return Reply(0, "success", Data(controlXml)); }

  // An update screen with every part the dispatcher drives, handed to the dispatcher.
  OrvaneLanguchGameHotUpdate* MakeScreen(bool withBox = true) {
    engine::GameObject* root = engine::GameObject::Create("UpdateScreen");
    auto child = [](engine::GameObject* parent, const std::string& name) {
      return engine::GameObject::Create(name, parent);
    };
    child(child(root, "mask"), "ShowText");
    engine::GameObject* slider = child(root, "Slider");
    child(slider, "Text");
    child(slider, "Image");
    if (withBox) {
      engine::GameObject* box = child(root, "MsgBox");
      child(child(box, "bottom"), "infor");
      child(child(box, "Title"), "Text");
      child(box, "Cancel");
      child(box, "OK");
      child(child(box, "SingleOK"), "Text");
    }
    // The component is added last: the box is expected to be hidden as soon as this function
    // returns, so the children must already be in place.
    auto* screen = root->AddComponent<OrvaneLanguchGameHotUpdate>();
    UpdateUIControl::Instance()->mUpdateView = screen;
    return screen;
  }

  // Ends with a separator; tests append relative names to it directly.
  std::string BundleDir() const { return ResourcePaths::PersistentBundleDir(); }
  // Creates the missing folders and replaces an existing file. Binary mode keeps the bytes as
  // given, which matters for packages and checksums.
  static void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  struct Posted {
    std::string url;
    nlohmann::ordered_json body;
  };
  std::filesystem::path packagedDir;
  std::vector<YQHttpResult> replies;
  // Index of the reply to hand out next. It is not reset when a test assigns a new list, so later
  // replies in the same test should be appended.
  std::size_t next = 0;
  std::vector<Posted> posted;
};

// A small update control: app 114 may run with resource `dataVersion`, steps as given.
inline std::string ControlXml(const std::string& dataAddr, int dataVersion,
                              const std::vector<std::pair<int, int>>& steps, const std::string& isForce = "0",
                              int version = 7) {
  // The values are joined in without escaping, so an address must not contain quotes, '<' or '&'.
  // A {0} or {content} passes through unchanged.
  std::string xml =
      "<update_control version=\"" + std::to_string(version) + "\"><version_control>" +
      "<available client_top=\"114\" check_version=\"1\"><version_info client_version=\"114\" is_force=\"" +
      isForce + "\" data_version=\"" + std::to_string(dataVersion) + "\" data_addr=\"" + dataAddr +
      "\"/></available><resource_version>";
  // Steps keep the order given; an empty list leaves an empty resource_version element.
  for (const auto& [from, to] : steps)
    xml +=
        "<res_info from_version=\"" + std::to_string(from) + "\" to_version=\"" + std::to_string(to) + "\"/>";
  xml +=
      "</resource_version></version_control><client_download><platform key=\"default\" "
      "addr=\"https://store.example/{0}\"/>"
      "</client_download></update_control>";
  return xml;
}

}  // namespace club::test

/*
 * Prepares and starts the loading of the launch scene. Load registers the component types, points
 * the resource system at the built-in folder, checks that the scene can be read and only then
 * queues it. The registered readers and writers carry component fields between their JSON form and
 * the live objects. What is shared lives in the engine's registries and resource root, not in this
 * class.
 */
#include "startup/FirstScene.h"

#include "startup/Launcher.h"
#include "startup/LauncherGame.h"
#include "core/log/LogHelper.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/engine/assets/FieldValues.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/assets/SceneLoading.h"
#include "services/OrvaneAppLinkObject.h"
#include "update/OrvaneLanguchGameHotUpdate.h"

#ifndef CLUB_BUILTIN_RESOURCES_DIR
// With no folder from the build and no launch setting, BuiltinDir returns an empty path.
#define CLUB_BUILTIN_RESOURCES_DIR ""
#endif

namespace club {

using nlohmann::json;

void FirstScene::RegisterTypes() {
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  types.Register<Launcher, engine::MonoBehaviour>("Launcher");
  types.Register<LauncherGame, engine::MonoBehaviour>("LauncherGame");
  types.Register<OrvaneLanguchGameHotUpdate, engine::MonoBehaviour>("OrvaneLanguchGameHotUpdate");
  types.Register<OrvaneAppLinkObject, engine::MonoBehaviour>("OrvaneAppLinkObject");
  engine::ComponentFields::Register<Launcher>(
      "Launcher",
      [](Launcher& launcher, const json& fields, engine::TemplateReader& reader) {
        // An absent or null entry leaves mUpdateObj as it was.
        if (!fields.contains("mUpdateObj") || fields["mUpdateObj"].is_null()) return;
        // The callback may run after this reader has returned, so it holds a Ref and checks it
        // before writing, rather than keeping the launcher's address.
        engine::Ref<Launcher> self(&launcher);
        reader.Object(fields["mUpdateObj"], [self](engine::Object* object) {
          if (Launcher* live = self.Get())
            live->mUpdateObj = engine::Ref<engine::GameObject>(dynamic_cast<engine::GameObject*>(object));
        });
      },
      [](const Launcher& launcher, json& fields, engine::TemplateWriter& writer) {
        fields["mUpdateObj"] = writer.Object(launcher.mUpdateObj.Get());
      });
  engine::ComponentFields::Register<LauncherGame>("LauncherGame", nullptr, nullptr);
  engine::ComponentFields::Register<OrvaneAppLinkObject>("OrvaneAppLinkObject", nullptr, nullptr);
  engine::ComponentFields::Register<OrvaneLanguchGameHotUpdate>(
      "OrvaneLanguchGameHotUpdate",
      [](OrvaneLanguchGameHotUpdate& view, const json& fields, engine::TemplateReader&) {
        // The present value is passed as the fallback, so the component's own default serves when
        // the field is missing.
        view.isshowall = engine::field_values::Bool(fields, "isshowall", view.isshowall);
      },
      [](const OrvaneLanguchGameHotUpdate& view, json& fields, engine::TemplateWriter&) {
        fields["isshowall"] = view.isshowall;
      });
}

std::filesystem::path FirstScene::BuiltinDir() {
  const std::string setting = engine::LaunchSettings::Get<std::string>(BuiltinDirSetting, "");
  // The launch setting wins over the folder compiled in.
  return setting.empty() ? std::filesystem::path(CLUB_BUILTIN_RESOURCES_DIR) : std::filesystem::path(setting);
}

bool FirstScene::Load() {
  // Registration comes before the load, so that the component names stored in the scene can be
  // resolved.
  RegisterTypes();
  engine::Resources::SetRoot(BuiltinDir());
  // The scene is tried here because the load below is asynchronous and its outcome is not looked
  // at.
  if (!engine::Resources::ReadScene(Path)) {
    LogHelper::Error(LogHelper::Format("the first scene {0} is not among the built-in resources in {1}", Path,
                                       BuiltinDir().string()));
    return false;
  }
  engine::LoadSceneAsync(Path, engine::LoadSceneMode::Single);
  return true;
}

}  // namespace club

/*
 * Walks the current scenes and turns them into a JSON tree. Build visits the loaded scenes and
 * then the survivors' scene; DumpScene starts at the roots, and DumpObject calls itself for the
 * children and DumpComponent for the components. It reads live objects without copying them first,
 * so the tree must not change during the walk. ToText only formats what Build returns.
 */
#include "platform/engine/SceneDump.h"

#include <typeindex>

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {
namespace {

nlohmann::json DumpComponent(const Component& component) {
  nlohmann::json out = nlohmann::json::object();
  const TypeInfo* type = TypeRegistry::Instance().TypeOf(&component);
  // The registry's names are used only if its entry is for the component's exact C++ type.
  // Otherwise the component names itself and "fullType" is left out, so readers must treat that
  // key as optional.
  if (type != nullptr && type->GetCppType() == std::type_index(typeid(component))) {
    out["type"] = type->GetName();
    out["fullType"] = type->GetFullName();
  } else {
    out["type"] = component.GetTypeName();
  }
  out["id"] = component.GetInstanceID();
  nlohmann::json fields = nlohmann::json::object();
  // One component that throws must not cost the whole dump: the fields written before the
  // exception stay, and "dumpError" is added beside them.
  try {
    component.DumpFields(fields);
  } catch (const std::exception& error) {
    // A half-written field list is still worth showing.
    Console::LogException(error, &component);
    fields["dumpError"] = error.what();
  }
  out["fields"] = std::move(fields);
  return out;
}

nlohmann::json DumpObject(const GameObject& object) {
  nlohmann::json out = nlohmann::json::object();
  out["name"] = object.GetName();
  out["id"] = object.GetInstanceID();
  out["activeSelf"] = object.ActiveSelf();
  out["activeInHierarchy"] = object.ActiveInHierarchy();
  out["layer"] = object.GetLayer();
  out["tag"] = object.GetTag();
  nlohmann::json components = nlohmann::json::array();
  for (const Component* component : object.GetAllComponents())
    components.push_back(DumpComponent(*component));
  out["components"] = std::move(components);
  nlohmann::json children = nlohmann::json::array();
  for (std::size_t i = 0; i < object.GetChildCount(); ++i) {
    // Null and destroyed children are skipped, so the "children" array can be shorter than
    // GetChildCount() and its positions need not match child indexes.
    if (const GameObject* child = object.GetChild(i); child != nullptr && !child->IsDestroyed()) {
      children.push_back(DumpObject(*child));
    }
  }
  out["children"] = std::move(children);
  return out;
}

// The two flags come from the caller, because the scene itself does not know whether it is active
// or holds the survivors.
nlohmann::json DumpScene(const Scene& scene, bool active, bool survivors) {
  nlohmann::json out = nlohmann::json::object();
  out["name"] = scene.GetName();
  out["handle"] = scene.GetHandle();
  out["active"] = active;
  out["dontDestroyOnLoad"] = survivors;
  nlohmann::json objects = nlohmann::json::array();
  for (const GameObject* root : scene.GetRootGameObjects()) {
    if (!root->IsDestroyed()) objects.push_back(DumpObject(*root));
  }
  out["objects"] = std::move(objects);
  return out;
}

}  // namespace

nlohmann::json SceneDump::Build() {
  nlohmann::json dump = nlohmann::json::object();
  dump["frame"] = Time::GetFrameCount();
  nlohmann::json scenes = nlohmann::json::array();
  // Without a current manager the result has just "frame" and an empty "scenes" array;
  // "activeScene" is missing.
  if (SceneManager* manager = SceneManager::Current()) {
    dump["activeScene"] = manager->GetActiveScene()->GetName();
    for (std::size_t i = 0; i < manager->GetSceneCount(); ++i) {
      const Scene* scene = manager->GetSceneAt(i);
      scenes.push_back(DumpScene(*scene, scene == manager->GetActiveScene(), false));
    }
    // The survivors' scene is not among the indexed scenes, so it has to be added by hand.
    scenes.push_back(DumpScene(*manager->GetDontDestroyOnLoadScene(), false, true));
  }
  dump["scenes"] = std::move(scenes);
  return dump;
}

// Indents by two spaces and writes non-ASCII characters as they are. nlohmann::json sorts object
// keys by name, so the text does not follow the order of the assignments above.
std::string SceneDump::ToText() {
  // Names are outside input: replace broken UTF-8 rather than throw.
  return Build().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace engine

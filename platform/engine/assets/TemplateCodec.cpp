/*
 * Turns stored JSON into template object trees and trees back into JSON. Decoding a tree takes two
 * passes: Fill creates objects, components and children depth first while the TemplateReader
 * collects references, then ResolvePending looks those up once the whole tree exists. Malformed
 * input throws inside Builder; Build destroys the partial tree, and Decode and DecodeScene turn
 * the exception into an error text. Both directions call RegisterAssetTypes first, because
 * components are handled through their registered fields.
 */
#include "platform/engine/assets/TemplateCodec.h"

#include <stdexcept>

#include "platform/engine/Console.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/AssetTypes.h"
#include "platform/engine/assets/ComponentFields.h"

namespace engine {
namespace {
using nlohmann::json;

// State for decoding one tree: the object count and the reader with its pending references. Each
// root gets a fresh Builder, so references resolve within their own tree and the object limit
// applies per root.
struct Builder {
  AssetResolver& resolver;
  // Must stay below resolver: members initialise in declaration order and this one is built from
  // it.
  TemplateReader reader{resolver};
  int objects = 0;

  void Fill(GameObject& object, const json& stored, int depth) {
    if (!stored.is_object()) throw std::runtime_error("an object is not a JSON object");
    // Bounds the recursion, which uses call stack for each level. The root has depth 0, so 128
    // levels below it pass and the next one throws.
    if (depth > TemplateCodec::kMaxDepth) throw std::runtime_error("objects nest too deeply");
    if (++objects > TemplateCodec::kMaxObjects) throw std::runtime_error("too many objects");
    if (auto it = stored.find("layer"); it != stored.end()) {
      // Compared as 64 bits, so a number too large for int is rejected; cut to 32 bits, 4294967301
      // would pass as layer 5.
      if (!it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > 31) {
        throw std::runtime_error("layer must be a whole number 0..31");
      }
      object.SetLayer(it->get<int>());
    }
    if (auto it = stored.find("tag"); it != stored.end()) {
      if (!it->is_string()) throw std::runtime_error("tag is not text");
      object.SetTag(it->get<std::string>());
    }
    if (auto it = stored.find("components"); it != stored.end()) {
      if (!it->is_array()) throw std::runtime_error("components is not a list");
      for (const auto& component : *it) AddComponent(object, component);
    }
    if (auto it = stored.find("children"); it != stored.end()) {
      if (!it->is_array()) throw std::runtime_error("children is not a list");
      for (const auto& child : *it) {
        // NameOf rejects a child that is not a JSON object before anything is created for it.
        GameObject* created = GameObject::Create(NameOf(child), &object);
        Fill(*created, child, depth + 1);
      }
    }
    // Last, so that components were added to an object in its stored state.
    if (auto it = stored.find("active"); it != stored.end()) {
      if (!it->is_boolean()) throw std::runtime_error("active is not true or false");
      object.SetActive(it->get<bool>());
    }
  }

  static std::string NameOf(const json& stored) {
    if (!stored.is_object()) throw std::runtime_error("an object is not a JSON object");
    auto it = stored.find("name");
    // Only a missing name gets the default; a name that is not text is an error.
    if (it == stored.end()) return "GameObject";
    if (!it->is_string()) throw std::runtime_error("name is not text");
    return it->get<std::string>();
  }

  void AddComponent(GameObject& object, const json& stored) {
    if (!stored.is_object() || !stored.contains("type") || !stored["type"].is_string()) {
      throw std::runtime_error("a component has no type");
    }
    const std::string type = stored["type"].get<std::string>();
    const ComponentFields::Entry* entry = ComponentFields::Find(type);
    if (entry == nullptr) {
      Console::LogWarning("template object '" + object.GetName() + "': component type " + type +
                          " has no registered fields; it is left out");
      return;
    }
    Component* component = entry->add(object);
    // Unlike an unknown type, which is skipped above, a known type that cannot be added fails the
    // whole decode.
    if (component == nullptr) throw std::runtime_error("component " + type + " cannot be added");
    // Used when the component has no fields, so that its read function runs in either case.
    static const json kNone = json::object();
    auto fields = stored.find("fields");
    if (fields != stored.end() && !fields->is_object())
      throw std::runtime_error("fields of " + type + " are not an object");
    entry->read(*component, fields != stored.end() ? *fields : kNone, reader);
  }

  // Settles the references collected during Fill. It has to run after the whole tree is built,
  // because a reference may name an object that is stored later than the component holding it.
  // Paths are looked up from the root's transform, and an empty path means the root itself.
  void ResolvePending(GameObject& root) {
    for (auto& pending : reader.GetPending()) {
      engine::Object* target = nullptr;
      const json& ref = pending.reference;
      if (ref.is_object() && ref.contains("object") && ref["object"].is_string()) {
        const std::string path = ref["object"].get<std::string>();
        GameObject* found = &root;
        if (!path.empty()) {
          Transform* t = root.GetTransform()->Find(path);
          found = t != nullptr ? t->GetGameObject() : nullptr;
        }
        target = found;
        if (found != nullptr && ref.contains("component")) {
          // A component name that is not text counts as not found; it does not fall back to the
          // object.
          target = ref["component"].is_string() ? found->GetComponent(ref["component"].get<std::string>())
                                                : nullptr;
        }
      }
      // A JSON null is a deliberate empty reference, so it gives no warning.
      if (target == nullptr && !ref.is_null()) {
        Console::LogWarning("template '" + root.GetName() + "': reference " + ref.dump() +
                            " names nothing in the tree");
      }
      // Runs for unresolved references as well, handing them null.
      pending.assign(target);
    }
    reader.GetPending().clear();
  }

  std::shared_ptr<GameObject> Build(const json& stored) {
    auto root = GameObject::CreateTemplate(NameOf(stored));
    try {
      Fill(*root, stored, 0);
      ResolvePending(*root);
    } catch (...) {
      // Reached for any exception, so a half-built tree is destroyed before the error travels on
      // to the caller.
      DestroyImmediate(root.get());
      throw;
    }
    return root;
  }
};

json EncodeObject(const GameObject& object, TemplateWriter& writer) {
  json stored = {{"name", object.GetName()}, {"active", object.ActiveSelf()}};
  // Layer 0 and the tag Untagged are omitted; Fill leaves a new object's layer and tag alone when
  // the keys are missing.
  if (object.GetLayer() != 0) stored["layer"] = object.GetLayer();
  if (object.GetTag() != "Untagged") stored["tag"] = object.GetTag();
  json components = json::array();
  for (Component* component : object.GetAllComponents()) {
    const ComponentFields::Entry* entry = ComponentFields::FindFor(*component);
    if (entry == nullptr) continue;
    json fields = json::object();
    entry->write(*component, fields, writer);
    components.push_back({{"type", entry->fullName}, {"fields", std::move(fields)}});
  }
  stored["components"] = std::move(components);
  if (object.GetChildCount() > 0) {
    json children = json::array();
    for (std::size_t i = 0; i < object.GetChildCount(); ++i)
      children.push_back(EncodeObject(*object.GetChild(i), writer));
    stored["children"] = std::move(children);
  }
  return stored;
}
}  // namespace

std::shared_ptr<GameObject> TemplateCodec::Decode(const nlohmann::json& stored, AssetResolver& resolver,
                                                  std::string* error) {
  RegisterAssetTypes();
  try {
    if (!stored.is_object() || !stored.contains("root"))
      throw std::runtime_error("a template needs a \"root\" object");
    Builder builder{resolver};
    return builder.Build(stored["root"]);
  } catch (const std::exception& e) {
    if (error != nullptr) *error = e.what();
    return nullptr;
  }
}

bool TemplateCodec::DecodeScene(const nlohmann::json& stored, AssetResolver& resolver,
                                std::vector<std::shared_ptr<GameObject>>& roots, std::string* error) {
  RegisterAssetTypes();
  try {
    if (!stored.is_object()) throw std::runtime_error("a scene is not a JSON object");
    auto it = stored.find("roots");
    // A scene without roots is valid and empty, whereas a template without a root is an error.
    if (it == stored.end()) return true;
    if (!it->is_array()) throw std::runtime_error("roots is not a list");
    for (const auto& root : *it) {
      Builder builder{resolver};
      roots.push_back(builder.Build(root));
    }
    return true;
  } catch (const std::exception& e) {
    // One bad root fails the scene: whatever the vector holds by then is destroyed and removed, so
    // no partial scene is handed back.
    for (auto& root : roots) DestroyImmediate(root.get());
    roots.clear();
    if (error != nullptr) *error = e.what();
    return false;
  }
}

nlohmann::json TemplateCodec::Encode(const GameObject& root) {
  RegisterAssetTypes();
  TemplateWriter writer(root);
  return {{"kind", "template"}, {"root", EncodeObject(root, writer)}};
}

}  // namespace engine

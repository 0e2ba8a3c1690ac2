/*
 * Maps the full name and the C++ class of a component to the functions that add, read and write
 * it, and supplies the entries for Transform and RectTransform. Readers set plain values at once
 * but queue references to objects, because a target may not exist until the whole tree does.
 * Writers go the other way and turn an object into a path below the root being written. The
 * registry is shared by the whole process behind one mutex, and a type must be registered before a
 * lookup can find it.
 */
#include "platform/engine/assets/ComponentFields.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/engine/RectTransform.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {
namespace {
// A lookup by class takes two steps: nameByType gives the name, and byName gives the entry. A
// std::map keeps its nodes in place as it grows, so pointers to entries survive later
// registrations.
struct Registry {
  std::mutex mutex;
  std::map<std::string, ComponentFields::Entry, std::less<>> byName;
  std::unordered_map<std::type_index, std::string> nameByType;
};
Registry& TheRegistry() {
  // Never deleted, so the registry still exists while other static objects are being destroyed.
  static auto* registry = new Registry();
  return *registry;
}

// Climbs from the object to the root collecting names, then joins them in reverse. Under root
// "Menu", the object "Icon" inside "Panel" collects {Icon, Panel} and gives "Panel/Icon"; the root
// itself gives an empty path.
std::string PathInTree(const GameObject& root, const GameObject* object) {
  std::vector<std::string> parts;
  for (const GameObject* at = object; at != nullptr; at = at->GetParent()) {
    if (at == &root) {
      std::string path;
      for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += *it;
      }
      return path;
    }
    parts.push_back(at->GetName());
  }
  // The empty path already means the root, so this case needs a marker of its own. A null object
  // ends here too.
  return "\x01";  // outside the tree
}

using nlohmann::json;

json Vec3(const Vector3& v) {
  return json::array({v.x, v.y, v.z});
}
json Vec2(const Vector2& v) {
  return json::array({v.x, v.y});
}

// Returns false and leaves `out` untouched when the key is missing, so the caller skips its setter
// and the component keeps its value. `out` must have room for `count` floats.
bool ReadFloats(const json& fields, const char* key, float* out, std::size_t count) {
  auto it = fields.find(key);
  if (it == fields.end()) return false;
  if (!it->is_array() || it->size() != count)
    throw std::runtime_error(std::string(key) + " needs " + std::to_string(count) + " numbers");
  for (std::size_t i = 0; i < count; ++i) {
    if (!(*it)[i].is_number())
      throw std::runtime_error(std::string(key) + " holds a value that is not a number");
    out[i] = (*it)[i].get<float>();
  }
  return true;
}

void ReadPlacement(Transform& t, const json& fields) {
  float v[4];
  if (ReadFloats(fields, "localRotation", v, 4)) t.SetLocalRotation(Quaternion(v[0], v[1], v[2], v[3]));
  // Applied after the quaternion, so the angles are the last rotation set when both keys are
  // stored.
  if (ReadFloats(fields, "localEulerAngles", v, 3)) t.SetLocalEulerAngles({v[0], v[1], v[2]});
  if (ReadFloats(fields, "localScale", v, 3)) t.SetLocalScale({v[0], v[1], v[2]});
}

void WritePlacement(const Transform& t, json& fields) {
  const Quaternion q = t.GetLocalRotation();
  // Only the quaternion form is written; localEulerAngles is accepted on reading alone. The order
  // x, y, z, w is the one ReadPlacement hands to the constructor.
  fields["localRotation"] = json::array({q.x, q.y, q.z, q.w});
  fields["localScale"] = Vec3(t.GetLocalScale());
}
}  // namespace

void TemplateReader::Object(const nlohmann::json& reference, std::function<void(engine::Object*)> assign) {
  if (!assign) return;
  // The reference is copied, since the caller's JSON may be a temporary that is gone when the
  // queue runs.
  pending_.push_back({reference, std::move(assign)});
}

nlohmann::json TemplateWriter::Object(const engine::Object* object) const {
  if (!IsAlive(object)) return nullptr;
  const GameObject* go = dynamic_cast<const GameObject*>(object);
  const Component* component = dynamic_cast<const Component*>(object);
  // A component is located through its game object, then told apart by its type name: a
  // RectTransform on "Icon" gives {"object": "Panel/Icon", "component": "engine.RectTransform"}.
  if (component != nullptr) go = component->GetGameObject();
  if (go == nullptr) return nullptr;
  const std::string path = PathInTree(root_, go);
  if (path == "\x01") return nullptr;
  json ref = {{"object", path}};
  if (component != nullptr) {
    const TypeInfo* type = TypeRegistry::Instance().TypeOf(component);
    if (type != nullptr) ref["component"] = type->GetFullName();
  }
  return ref;
}

const ComponentFields::Entry* ComponentFields::Find(std::string_view fullName) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto it = registry.byName.find(fullName);
  return it == registry.byName.end() ? nullptr : &it->second;
}

const ComponentFields::Entry* ComponentFields::FindFor(const Component& component) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // typeid on a reference gives the object's run-time class, so a subclass without an entry of its
  // own finds nothing rather than the entry of its base.
  auto name = registry.nameByType.find(std::type_index(typeid(component)));
  if (name == registry.nameByType.end()) return nullptr;
  auto it = registry.byName.find(name->second);
  return it == registry.byName.end() ? nullptr : &it->second;
}

void ComponentFields::Add(Entry entry) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.nameByType[entry.cppType] = entry.fullName;
  // Copied because the entry is moved in the call below and must keep its own fullName.
  std::string name = entry.fullName;
  registry.byName.insert_or_assign(std::move(name), std::move(entry));
}

void RegisterEngineComponentFields() {
  ComponentFields::Register<Transform>(
      "engine.Transform",
      [](Transform& t, const json& fields, TemplateReader&) {
        float v[3];
        if (ReadFloats(fields, "localPosition", v, 3)) t.SetLocalPosition({v[0], v[1], v[2]});
        ReadPlacement(t, fields);
      },
      [](const Transform& t, json& fields, TemplateWriter&) {
        fields["localPosition"] = Vec3(t.GetLocalPosition());
        WritePlacement(t, fields);
      });
  ComponentFields::Register<RectTransform>(
      "engine.RectTransform",
      [](RectTransform& t, const json& fields, TemplateReader&) {
        float v[2];
        if (ReadFloats(fields, "anchorMin", v, 2)) t.SetAnchorMin({v[0], v[1]});
        if (ReadFloats(fields, "anchorMax", v, 2)) t.SetAnchorMax({v[0], v[1]});
        if (ReadFloats(fields, "pivot", v, 2)) t.SetPivot({v[0], v[1]});
        if (ReadFloats(fields, "sizeDelta", v, 2)) t.SetSizeDelta({v[0], v[1]});
        // Starts from the present z, so a stored anchoredPosition of [10, 20] without a depth, on
        // a rect at z 5, sets (10, 20, 5).
        float depth = t.GetAnchoredPosition3D().z;
        if (auto it = fields.find("depth"); it != fields.end()) {
          if (!it->is_number()) throw std::runtime_error("depth is not a number");
          depth = it->get<float>();
        }
        Vector2 anchored = t.GetAnchoredPosition();
        if (ReadFloats(fields, "anchoredPosition", v, 2)) anchored = {v[0], v[1]};
        // Set in one call even when neither key is stored; the current values are then written
        // back.
        t.SetAnchoredPosition3D({anchored, depth});
        ReadPlacement(t, fields);
      },
      [](const RectTransform& t, json& fields, TemplateWriter&) {
        fields["anchorMin"] = Vec2(t.GetAnchorMin());
        fields["anchorMax"] = Vec2(t.GetAnchorMax());
        fields["pivot"] = Vec2(t.GetPivot());
        fields["anchoredPosition"] = Vec2(t.GetAnchoredPosition());
        fields["depth"] = t.GetAnchoredPosition3D().z;
        fields["sizeDelta"] = Vec2(t.GetSizeDelta());
        WritePlacement(t, fields);
      });
}

}  // namespace engine

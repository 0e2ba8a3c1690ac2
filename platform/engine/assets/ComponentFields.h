#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/assets/AssetReference.h"

namespace engine {

// Reading one component's stored fields: asset references resolve at once, references to objects
// of the same tree once the whole tree exists.
class TemplateReader {
 public:
  explicit TemplateReader(AssetResolver& assets) : assets_(assets) {}

  AssetResolver& GetAssets() noexcept { return assets_; }
  template <class T>
  std::shared_ptr<T> Asset(const nlohmann::json& reference) {
    return reference.is_null() ? nullptr : assets_.ResolveAs<T>(reference);
  }
  // {"object": "Child/Grandchild", "component": "engine.RectTransform"} ("" is the root; without
  // "component" the game object itself). `assign` runs after the tree is built, with null when
  // nothing matches.
  void Object(const nlohmann::json& reference, std::function<void(engine::Object*)> assign);

  // The tree builder runs these once the tree exists.
  struct Pending {
    nlohmann::json reference;
    std::function<void(engine::Object*)> assign;
  };
  std::vector<Pending>& GetPending() noexcept { return pending_; }

 private:
  AssetResolver& assets_;
  std::vector<Pending> pending_;
};

// Writing one component's fields.
class TemplateWriter {
 public:
  explicit TemplateWriter(const GameObject& root) : root_(root) {}
  // The stored reference of an asset (null for null or for assets made at run time).
  nlohmann::json Asset(const engine::Object* asset) const { return MakeAssetReference(asset); }
  // A reference into the tree being written (null when the object is outside it).
  nlohmann::json Object(const engine::Object* object) const;

 private:
  const GameObject& root_;
};

// How each component type's fields are read and written in the stored forms of templates and
// scenes. Copies of components are made by the types' own Clone hooks (Instantiate). Register after
// the type is in the type registry; later layers register theirs the same way.
class ComponentFields {
 public:
  template <class T>
  using ReadFn = std::function<void(T& component, const nlohmann::json& fields, TemplateReader& reader)>;
  template <class T>
  using WriteFn = std::function<void(const T& component, nlohmann::json& fields, TemplateWriter& writer)>;

  struct Entry {
    std::string fullName;
    std::type_index cppType;
    std::function<Component*(GameObject&)> add;
    std::function<void(Component&, const nlohmann::json&, TemplateReader&)> read;
    std::function<void(const Component&, nlohmann::json&, TemplateWriter&)> write;
  };

  template <class T>
  static void Register(std::string fullName, ReadFn<T> read, WriteFn<T> write) {
    Entry entry{std::move(fullName), std::type_index(typeid(T)),
                [](GameObject& object) -> Component* {
                  if constexpr (std::is_same_v<T, Transform>) {
                    return object.GetTransform();
                  } else if constexpr (std::is_base_of_v<Transform, T>) {
                    if (auto* existing = dynamic_cast<T*>(object.GetTransform())) return existing;
                    return object.AddComponent<T>();
                  } else {
                    return object.AddComponent<T>();
                  }
                },
                [read](Component& c, const nlohmann::json& f, TemplateReader& r) {
                  if (read) read(static_cast<T&>(c), f, r);
                },
                [write](const Component& c, nlohmann::json& f, TemplateWriter& w) {
                  if (write) write(static_cast<const T&>(c), f, w);
                }};
    Add(std::move(entry));
  }

  static const Entry* Find(std::string_view fullName);
  // By the component's exact class.
  static const Entry* FindFor(const Component& component);

 private:
  static void Add(Entry entry);
};

// Registers the engine's own component types (Transform, RectTransform); the asset layer calls it.
void RegisterEngineComponentFields();

}  // namespace engine

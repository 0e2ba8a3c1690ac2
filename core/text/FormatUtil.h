#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/UIEvent.h"

namespace club {

// Small static helpers of the toolbox: enumeration names, child look-ups, component swaps,
// emoji detection and byte-count formatting.
class FormatUtil {
 public:
  // The names of a registered enumeration's values, in the order of its value list (ascending by
  // the values' bit patterns read as unsigned, so negative values come last). Throws
  // std::invalid_argument "Enum type must be an enumeration type" for any other type.
  static std::vector<std::string> GetEnumNames(std::type_index enumType);
  template <class E>
  static std::vector<std::string> GetEnumNames() {
    return GetEnumNames(std::type_index(typeid(E)));
  }
  // The value of the named member. The same error for a type that is no enumeration;
  // std::invalid_argument for a name the enumeration does not have.
  static std::int32_t ParseEnum(std::type_index enumType, std::string_view name);
  template <class E>
  static E ParseEnum(std::string_view name) {
    return static_cast<E>(ParseEnum(std::type_index(typeid(E)), name));
  }

  // The descendant at a name or a "/"-separated path below the transform; null when the
  // transform is null or nothing is there.
  static engine::Transform* FindChildTransform(const engine::Transform* transform, std::string_view path);
  static engine::GameObject* FindChild(const engine::Transform* transform, std::string_view path);
  static engine::GameObject* FindChildOf(const engine::GameObject* object, std::string_view path);
  // The same look-ups made from the transform's parent.
  static engine::Transform* FindSiblingTransform(const engine::Transform* transform, std::string_view path);
  static engine::GameObject* FindSibling(const engine::Transform* transform, std::string_view path);
  static engine::GameObject* FindSiblingOf(const engine::GameObject* object, std::string_view path);

  // The first T of the descendant at the path; null when the start or the descendant is missing.
  template <class T>
  static T* GetChildComponent(const engine::GameObject* object, std::string_view path) {
    return object == nullptr ? nullptr : GetChildComponent<T>(object->GetTransform(), path);
  }
  template <class T>
  static T* GetChildComponent(const engine::Transform* transform, std::string_view path) {
    const engine::Transform* child = FindChildTransform(transform, path);
    return child == nullptr ? nullptr : child->GetComponent<T>();
  }
  // The component form: a missing start or descendant throws std::invalid_argument.
  template <class T>
  static T* GetChildComponent(const engine::Component& start, std::string_view path) {
    return RequireChild(start, path).template GetComponent<T>();
  }
  // Every T of the descendant; nothing when the transform or the descendant is missing.
  template <class T>
  static std::optional<std::vector<T*>> GetChildComponents(const engine::Transform* transform,
                                                           std::string_view path) {
    const engine::Transform* child = FindChildTransform(transform, path);
    if (child == nullptr) return std::nullopt;
    return child->GetComponents<T>();
  }

  // Destroys every T on the object (at the end of the frame) and adds a new T, which it returns;
  // null for a missing object.
  template <class T>
  static T* ReplaceComponent(engine::GameObject* object) {
    if (!engine::IsAlive(object)) return nullptr;
    for (T* old : object->GetComponents<T>()) engine::Destroy(old);
    return object->AddComponent<T>();
  }
  template <class T>
  static T* ReplaceComponent(engine::Transform* transform) {
    return engine::IsAlive(transform) ? ReplaceComponent<T>(transform->GetGameObject()) : nullptr;
  }

  // Listeners of the event: those stored with its template and those added at run time together.
  template <class... Args>
  static int GetListenerCount(const engine::UI::UIEvent<Args...>& event) {
    return event.GetPersistentEventCount() + event.GetListenerCount();
  }

  // True when an emoji or emoji sequence occurs anywhere in the UTF-8 text.
  static bool ContainsEmoji(std::string_view text);
  // The text with every emoji and emoji sequence taken out whole.
  static std::string RemoveEmoji(std::string_view text);

  // "{0}MB" of the count / 1024 / 1024 in single precision with two decimals ("1.50MB").
  static std::string FormatMegabytes(std::uint32_t bytes);

 private:
  static const engine::Transform& RequireChild(const engine::Component& start, std::string_view path);
};

}  // namespace club

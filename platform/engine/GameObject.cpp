/*
 * Builds and changes the object hierarchy: creation, activity, lookups, attaching components and
 * destruction. Parents own children and objects own components through shared pointers, while the
 * links upwards are weak; a root is owned by its scene, or by the caller if it is a template.
 * Facts kept only on the root, its scene and template flag, are found by climbing the parents.
 * Changes in hierarchy, activity or components mark the layout, and components taken out singly
 * are handed to the current World, if there is one, rather than simply dropped. Lookups walk the
 * loaded scenes in order and then the survivors' scene.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <typeinfo>

#include "platform/engine/Console.h"
#include "platform/engine/Guard.h"
#include "platform/engine/LayoutMarks.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace engine {
namespace {

// Appends an object before its descendants, which gives DestroyNow its parents-first order. The
// shared pointers also keep the whole subtree alive while callbacks run.
void CollectSubtree(const std::shared_ptr<GameObject>& root, std::vector<std::shared_ptr<GameObject>>& out) {
  out.push_back(root);
  for (std::size_t i = 0; i < root->GetChildCount(); ++i) {
    if (GameObject* child = root->GetChild(i)) {
      CollectSubtree(std::static_pointer_cast<GameObject>(child->shared_from_this()), out);
    }
  }
}

// Every scene the lookups search, the survivors' scene last.
std::vector<Scene*> SearchedScenes() {
  std::vector<Scene*> scenes;
  SceneManager* manager = SceneManager::Current();
  // With no scene manager the list is empty, so the lookups find nothing instead of failing.
  if (manager == nullptr) return scenes;
  for (std::size_t i = 0; i < manager->GetSceneCount(); ++i) scenes.push_back(manager->GetSceneAt(i));
  scenes.push_back(manager->GetDontDestroyOnLoadScene());
  return scenes;
}

// Visits parents before children and stops at the first true. An inactive object cuts off its
// whole branch, so a walk started at a scene root reaches only objects active in the hierarchy,
// without climbing the parents for each one.
template <class Visit>
bool VisitActive(GameObject* object, const Visit& visit) {
  if (!object->ActiveSelf() || object->IsDestroyed()) return false;
  if (visit(object)) return true;
  for (std::size_t i = 0; i < object->GetChildCount(); ++i) {
    if (VisitActive(object->GetChild(i), visit)) return true;
  }
  return false;
}

// Calls `visit` on every object active in the hierarchy until it returns true.
template <class Visit>
void VisitActiveObjects(const Visit& visit) {
  for (Scene* scene : SearchedScenes()) {
    for (GameObject* root : scene->GetRootGameObjects()) {
      if (VisitActive(root, visit)) return;
    }
  }
}

}  // namespace

namespace detail {
// Inactive roots are included; FindObjectOfType and FindObjectsOfType apply their own activity
// filter.
std::vector<GameObject*> LoadedRootObjects() {
  std::vector<GameObject*> roots;
  for (Scene* scene : SearchedScenes()) {
    for (GameObject* root : scene->GetRootGameObjects()) roots.push_back(root);
  }
  return roots;
}
}  // namespace detail

std::shared_ptr<GameObject> GameObject::CreateTemplate(std::string name) {
  auto object = std::make_shared<GameObject>(Key{}, std::move(name));
  auto transform = std::make_shared<Transform>();
  transform->gameObject_ = Ref<GameObject>(object);
  object->transform_ = transform.get();
  // The transform must be the first component: Attach replaces components_.front() when a derived
  // transform arrives.
  object->components_.push_back(std::move(transform));
  object->template_ = true;
  return object;
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  detail::World* world = detail::World::Current();
  // A child of a template needs no running player, because it joins the parent's tree and no
  // scene.
  const bool underTemplate = IsAlive(parent) && parent->IsTemplate();
  if (world == nullptr && !underTemplate)
    throw std::logic_error("GameObject::Create: no engine::Player is running");
  auto object = std::make_shared<GameObject>(Key{}, std::move(name));
  auto transform = std::make_shared<Transform>();
  transform->gameObject_ = Ref<GameObject>(object);
  object->transform_ = transform.get();
  object->components_.push_back(std::move(transform));
  if (IsAlive(parent) && !parent->destroying_) {
    // The parent holds the child strongly and the child holds the parent weakly, so the pair forms
    // no ownership cycle.
    object->parent_ = std::static_pointer_cast<GameObject>(parent->shared_from_this());
    parent->children_.push_back(object);
    LayoutMarks::Mark(parent->GetTransform());
  } else {
    // A null parent is the normal way to ask for a root; only a parent that was given but is dead
    // or dying is logged. Either way the object becomes a root of the active scene.
    if (parent != nullptr) {
      Console::LogError("GameObject::Create: the parent of '" + object->GetName() + "' is destroyed");
    }
    world->scenes.GetActiveScene()->AddRoot(object);
  }
  // The raw pointer stays valid because the parent or the scene now owns the object.
  return object.get();
}

GameObject::GameObject(Key, std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::GetParent() const noexcept {
  std::shared_ptr<GameObject> parent = parent_.lock();
  // The temporary lock ends here, so the pointer lasts only as long as the parent's owner keeps
  // it. Roots give null.
  return parent.get();
}

GameObject* GameObject::GetChild(std::size_t index) const noexcept {
  return index < children_.size() ? children_[index].get() : nullptr;
}

Scene* GameObject::GetScene() const noexcept {
  const GameObject* at = this;
  while (const GameObject* parent = at->GetParent()) at = parent;
  return at->scene_;
}

bool GameObject::IsTemplate() const noexcept {
  const GameObject* at = this;
  while (const GameObject* parent = at->GetParent()) at = parent;
  return at->template_;
}

bool GameObject::ActiveInHierarchy() const noexcept {
  const GameObject* root = this;
  for (const GameObject* at = this; at != nullptr; at = at->GetParent()) {
    // One inactive ancestor is enough to make the object inactive, whatever its own flag says.
    if (!at->activeSelf_) return false;
    root = at;
  }
  // Templates are never live.
  return !root->template_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroying_ || IsDestroyed()) return;
  const bool before = ActiveInHierarchy();
  activeSelf_ = active;
  LayoutMarks::Mark(GetTransform());
  const bool after = ActiveInHierarchy();
  // The world hears only of a real change in the hierarchy. Under an inactive parent, switching a
  // child from off to on gives false before and false after, so nothing is reported; the flag
  // takes effect when the parent is activated.
  if (before != after) {
    if (detail::World* world = detail::World::Current()) world->ActivityChanged(*this, after);
  }
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Console::LogError("SetLayer: a layer must be between 0 and 31, not " + std::to_string(layer), this);
    return;
  }
  layer_ = layer;
}

void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  // SetLayer leaves layer_ alone when it refuses a number, so 40 stops here with one logged error
  // instead of one for each descendant.
  if (layer_ != layer) return;
  for (const auto& child : children_) child->SetLayerRecursively(layer);
}

void GameObject::SetTag(std::string tag) {
  tag_ = tag.empty() ? "Untagged" : std::move(tag);
}

GameObject* GameObject::Find(std::string_view name) {
  GameObject* found = nullptr;
  if (name.find('/') != std::string_view::npos) {
    std::string_view path = name;
    // "/Root/A/B" and "Root/A/B" both become root name "Root" and rest "A/B". "/Root" leaves the
    // rest empty and so matches roots only, while plain "Root" matches at any depth.
    if (path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Scene* scene : SearchedScenes()) {
      for (GameObject* root : scene->GetRootGameObjects()) {
        if (root->GetName() != rootName || !root->ActiveInHierarchy()) continue;
        if (rest.empty()) return root;
        Transform* at = root->GetTransform()->Find(rest);
        // The root being active says nothing about the objects below it, so the target is checked
        // too. On a miss the search goes on, as another root may have the same name.
        if (at != nullptr && at->GetGameObject()->ActiveInHierarchy()) return at->GetGameObject();
      }
    }
    return nullptr;
  }
  VisitActiveObjects([&](GameObject* object) {
    if (object->GetName() != name) return false;
    found = object;
    return true;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  VisitActiveObjects([&](GameObject* object) {
    if (!object->CompareTag(tag)) return false;
    found = object;
    return true;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> found;
  VisitActiveObjects([&](GameObject* object) {
    if (object->CompareTag(tag)) found.push_back(object);
    // Returning false keeps the walk going, so every match is collected.
    return false;
  });
  return found;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  const std::vector<Component*> all = GetComponents(typeName);
  return all.empty() ? nullptr : all.front();
}

std::vector<Component*> GameObject::GetComponents(std::string_view typeName) const {
  std::vector<Component*> found;
  const TypeRegistry& types = TypeRegistry::Instance();
  // The full name has priority over the simple one. Derived types match as well: "Transform" finds
  // a RectTransform.
  const TypeInfo* type = types.FindByFullName(typeName);
  if (type == nullptr) type = types.FindByName(typeName);
  if (type == nullptr) return found;
  for (const auto& component : components_) {
    if (!component->IsDestroyed() && type->IsInstance(component.get())) found.push_back(component.get());
  }
  return found;
}

std::vector<Component*> GameObject::GetAllComponents() const {
  std::vector<Component*> all;
  AppendComponents(all);
  return all;
}

bool GameObject::Attach(std::shared_ptr<Component> component, bool isTransform) {
  if (destroying_ || IsDestroyed()) {
    Console::LogError("AddComponent: the game object '" + GetName() + "' is destroyed");
    return false;
  }
  component->gameObject_ = Ref<GameObject>(this);
  if (isTransform) {
    const Component& added = *component;
    // Only a plain transform can be replaced, and only by a derived one. A RectTransform is
    // accepted on a new object; a second one, or another plain Transform, is refused.
    if (typeid(added) == typeid(Transform) || typeid(*transform_) != typeid(Transform)) {
      Console::LogError("AddComponent: '" + GetName() + "' already has a transform of that kind", this);
      return false;
    }
    // A derived transform takes the plain one's place (the hierarchy stays with the object).
    std::shared_ptr<Component> old = components_.front();
    components_.front() = component;
    transform_ = static_cast<Transform*>(component.get());
    // The new transform takes over the old one's placement before the old one is marked destroyed
    // and given up.
    transform_->TakePlacement(static_cast<const Transform&>(*old));
    LayoutMarks::Mark(transform_);
    old->destroyStarted_ = true;
    old->destroyed_ = true;
    if (detail::World* world = detail::World::Current()) world->Bury(std::move(old));
    return true;
  }
  components_.push_back(component);
  LayoutMarks::Mark(transform_);
  // Activation comes after the component is in the list, so its callbacks can already find it
  // through GetComponent. On an inactive object or a template it is not activated here.
  if (MonoBehaviour* behaviour = component->AsMonoBehaviour(); behaviour != nullptr && ActiveInHierarchy()) {
    behaviour->Activate();
  }
  return true;
}

void GameObject::RemoveComponentEntry(const Component* component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [component](const auto& own) { return own.get() == component; });
  if (it == components_.end()) return;
  // Moved out before the erase, so the component outlives its list entry and can be handed to the
  // world.
  std::shared_ptr<Component> gone = std::move(*it);
  components_.erase(it);
  LayoutMarks::Mark(transform_);
  if (detail::World* world = detail::World::Current()) world->Bury(std::move(gone));
}

void GameObject::DestroyNow() {
  std::vector<std::shared_ptr<GameObject>> subtree;
  CollectSubtree(std::static_pointer_cast<GameObject>(shared_from_this()), subtree);
  // The whole subtree is flagged before any callback runs, so a callback can neither attach
  // components to these objects, nor create children under them, nor change their active flag.
  for (const auto& object : subtree) {
    object->destroying_ = true;
    object->destroyStarted_ = true;
  }
  // Every OnDisable of the subtree first, then every OnDestroy, parents before children.
  std::vector<std::shared_ptr<Component>> components;
  for (const auto& object : subtree) {
    // The passes run over a copy, since callbacks may alter the components_ lists. Each pass skips
    // components whose destruction has already started, for instance through an earlier callback.
    components.insert(components.end(), object->components_.begin(), object->components_.end());
  }
  for (const auto& component : components) {
    if (component->destroyStarted_) continue;
    if (MonoBehaviour* behaviour = component->AsMonoBehaviour()) behaviour->BeginDestroy();
  }
  for (const auto& component : components) {
    if (component->destroyStarted_) continue;
    if (MonoBehaviour* behaviour = component->AsMonoBehaviour()) behaviour->CallOnDestroy();
  }
  for (const auto& component : components) {
    if (component->destroyStarted_) continue;
    component->destroyStarted_ = true;
    if (MonoBehaviour* behaviour = component->AsMonoBehaviour()) behaviour->FinishDestroy();
    component->destroyed_ = true;
  }
  for (const auto& object : subtree) object->destroyed_ = true;
  // Out of the hierarchy: the caller (DestroyImmediate) keeps the memory until the frame ends.
  if (GameObject* parent = GetParent()) {
    auto& siblings = parent->children_;
    // Only this object is unlinked; its descendants stay attached beneath it.
    std::erase_if(siblings, [this](const auto& child) { return child.get() == this; });
    LayoutMarks::Mark(parent->GetTransform());
  } else if (scene_ != nullptr) {
    scene_->TakeRoot(this);
  }
  parent_.reset();
}

void DontDestroyOnLoad(Object* object) {
  if (!IsAlive(object)) return;
  GameObject* target = dynamic_cast<GameObject*>(object);
  if (target == nullptr) {
    if (auto* component = dynamic_cast<Component*>(object)) target = component->GetGameObject();
  }
  SceneManager* scenes = SceneManager::Current();
  if (target == nullptr || scenes == nullptr) return;
  while (GameObject* parent = target->GetParent()) target = parent;
  Scene* survivors = scenes->GetDontDestroyOnLoadScene();
  // A template root has no scene, so it is left alone, as is a root already among the survivors.
  if (target->scene_ == survivors || target->scene_ == nullptr) return;
  // The returned pointer holds the whole hierarchy while it is between the two scenes.
  std::shared_ptr<GameObject> root = target->scene_->TakeRoot(target);
  if (root) survivors->AddRoot(std::move(root));
}

}  // namespace engine

#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

class GameObject;
namespace detail {
class World;
}

// Thrown when code reaches through a null or destroyed engine object.
class NullReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The root of everything that can be destroyed. Objects are always owned by std::shared_ptr
// (the scene graph owns them); everything else holds an engine::Ref.
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  int GetInstanceID() const noexcept { return instanceId_; }
  // A component's name is its object's name.
  virtual const std::string& GetName() const noexcept { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }
  bool IsDestroyed() const noexcept { return destroyed_; }
  // Unqualified class name, for logs.
  std::string GetTypeName() const;

 protected:
  explicit Object(std::string name = {});
  // For Instantiate's copies: the name is copied; the copy has its own id and is not destroyed.
  Object(const Object& other);

  // Carries out the destruction; called at most once, by Destroy at the end of the frame or by
  // DestroyImmediate. Overrides finish by calling Object::DestroyNow.
  virtual void DestroyNow();
  // Destroy refuses objects that return false here (the reason is logged by the override).
  virtual bool CanBeDestroyed() const { return true; }

 private:
  friend class detail::World;
  friend class GameObject;
  friend void Destroy(Object* object);
  friend void DestroyImmediate(Object* object);

  int instanceId_;
  std::string name_;
  bool destroyed_ = false;
  bool destroyStarted_ = false;
};

// Readable, unqualified class name ("GameObject" for engine::GameObject).
std::string DemangledTypeName(const std::type_info& type);

// True for a live object; false for null and for a destroyed object.
inline bool IsAlive(const Object* object) noexcept { return object != nullptr && !object->IsDestroyed(); }
template <class T>
bool IsAlive(const std::shared_ptr<T>& object) noexcept {
  return IsAlive(static_cast<const Object*>(object.get()));
}

// Destroys the object at the end of the current frame (of the next frame when called between
// frames). A game object takes its whole subtree with it. Null and destroyed objects are ignored.
void Destroy(Object* object);
// Destroys the object at once.
void DestroyImmediate(Object* object);
// Moves the root of the object's hierarchy (a component's object's root) to the scene that
// survives scene changes.
void DontDestroyOnLoad(Object* object);

}  // namespace engine

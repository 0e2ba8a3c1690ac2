#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
namespace detail {
class Instantiation;
}

// A loaded scene: it owns its root objects.
class Scene {
 public:
  Scene(int handle, std::string name);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  int GetHandle() const noexcept { return handle_; }
  const std::string& GetName() const noexcept { return name_; }
  std::size_t GetRootCount() const noexcept { return roots_.size() - front_; }
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;
  friend class detail::Instantiation;
  friend void DontDestroyOnLoad(class Object* object);

  void AddRoot(std::shared_ptr<GameObject> object);
  std::shared_ptr<GameObject> TakeRoot(const GameObject* object);
  // The roots in order, with no slot left empty by taking from the front.
  std::vector<std::shared_ptr<GameObject>>& Roots();
  // Destroys every root at once (with callbacks).
  void DestroyAllRoots();

  int handle_;
  std::string name_;
  // The roots are roots_[front_..]. Taking the first root only empties its slot (destroying every
  // root in order would otherwise move the rest once per root); the empty slots are dropped once
  // they are half the vector, or when Roots() is asked for.
  std::vector<std::shared_ptr<GameObject>> roots_;
  std::size_t front_ = 0;
};

}  // namespace engine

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
  std::size_t GetRootCount() const noexcept { return roots_.size(); }
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;
  friend class detail::Instantiation;
  friend void DontDestroyOnLoad(class Object* object);

  void AddRoot(std::shared_ptr<GameObject> object);
  std::shared_ptr<GameObject> TakeRoot(const GameObject* object);
  // Destroys every root at once (with callbacks).
  void DestroyAllRoots();

  int handle_;
  std::string name_;
  std::vector<std::shared_ptr<GameObject>> roots_;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
}

namespace club {

// How the panel side calls the Lua functions of a panel's table (".Start", ".OnClick", ...): by
// dotted global name, with the argument shapes that panels use. A missing function is skipped.
class LuaCallAdapter {
 public:
  virtual ~LuaCallAdapter() = default;
  virtual void CallLuaFunc(const std::string& name) = 0;
  virtual void CallLuaFunc(const std::string& name, std::int32_t a) = 0;
  virtual void CallLuaFunc(const std::string& name, engine::GameObject* a) = 0;
  virtual void CallLuaFunc(const std::string& name, const std::string& a) = 0;
  virtual void CallLuaFunc(const std::string& name, engine::GameObject* a, const std::string& b) = 0;
  virtual void CallLuaFunc(const std::string& name, std::int32_t a, std::int32_t b) = 0;
  virtual void CallLuaFunc(const std::string& name, std::int32_t a, std::int32_t b, std::int32_t c) = 0;
  virtual void CallLuaFunc(const std::string& name, std::int32_t a, std::int32_t b, std::int32_t c,
                           std::int32_t d) = 0;
};

}  // namespace club

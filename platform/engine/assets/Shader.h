#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/Object.h"
#include "platform/engine/assets/Geometry.h"

namespace engine {

enum class ShaderPropertyType { Float = 0, Color = 1, Vector = 2, Texture = 3 };

struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Float;
  // The default value of the matching kind.
  float floatValue = 0;
  Color colorValue;
  Vector4 vectorValue;
};

// A named shader with the properties it declares (and their defaults). Drawing is the renderers'
// business; here a shader is what materials name and check their properties against.
class Shader : public Object {
 public:
  Shader(std::string name, std::vector<ShaderProperty> properties, int renderQueue = 2000);

  // A loaded shader of that name (bundle, built-in or made at run time), else a built-in shader
  // file of that name; null when there is none (the callers handle a missing shader).
  static Shader* Find(std::string_view name);

  // Values every shader sees (matrices by name); a matrix never set reads as the identity.
  static void SetGlobalMatrix(std::string_view name, const Matrix4x4& value);
  static Matrix4x4 GetGlobalMatrix(std::string_view name);

  const std::vector<ShaderProperty>& GetProperties() const noexcept { return properties_; }
  const ShaderProperty* FindProperty(std::string_view name) const noexcept;
  bool HasProperty(std::string_view name) const noexcept { return FindProperty(name) != nullptr; }
  int GetRenderQueue() const noexcept { return renderQueue_; }

 private:
  std::vector<ShaderProperty> properties_;
  int renderQueue_;
};

}  // namespace engine

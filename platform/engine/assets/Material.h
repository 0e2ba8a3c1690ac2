#pragma once

#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/assets/Geometry.h"

namespace engine {

class Shader;
class Texture;

// A shader with property values. A property exists when the shader declares it or a value was
// set on the material; unset values read as the shader's default (zero without one).
class Material : public Object {
 public:
  explicit Material(std::shared_ptr<Shader> shader);
  // New materials owned by the asset store. A null shader is allowed (a shader may be missing).
  static Material* New(Shader* shader);
  // A copy with the same shader and values, named after the source.
  static Material* NewCopy(const Material& source);

  Shader* GetShader() const noexcept;
  void SetShader(Shader* shader);
  int GetRenderQueue() const noexcept;
  void SetRenderQueue(int queue) noexcept { renderQueue_ = queue; }

  bool HasProperty(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  void SetColor(std::string_view name, Color value);
  Color GetColor(std::string_view name) const;
  void SetVector(std::string_view name, Vector4 value);
  Vector4 GetVector(std::string_view name) const;
  void SetTexture(std::string_view name, Texture* texture);
  Texture* GetTexture(std::string_view name) const;
  std::vector<std::string> GetTexturePropertyNames() const;
  // Placement of a texture property's image: offset (0, 0) and scale (1, 1) until set.
  void SetTextureOffset(std::string_view name, Vector2 offset);
  Vector2 GetTextureOffset(std::string_view name) const;
  void SetTextureScale(std::string_view name, Vector2 scale);
  Vector2 GetTextureScale(std::string_view name) const;

  // "_MainTex" and "_Color".
  Texture* GetMainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(Texture* texture) { SetTexture("_MainTex", texture); }
  Color GetMainColor() const { return GetColor("_Color"); }
  void SetMainColor(Color color) { SetColor("_Color", color); }

  // Shader keywords switched on for this material (variants such as "_NEEDCLIP").
  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  std::vector<std::string> GetShaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }

  // Takes every value and keyword of the other material (the shader stays).
  void CopyPropertiesFrom(const Material& other);

 private:
  std::shared_ptr<Shader> shader_;
  int renderQueue_ = -1;  // -1: the shader's
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, Vector4, std::less<>> vectors_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  struct TexturePlacement {
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};
  };
  std::map<std::string, TexturePlacement, std::less<>> placements_;
  std::set<std::string, std::less<>> keywords_;
};

}  // namespace engine

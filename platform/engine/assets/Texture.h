/*
 * Holds the size, sampling settings and content counter that textures share. Outside code can read
 * all of them but change only the filter and wrap modes; size and counter are left to derived
 * classes through protected methods.
 */
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Object.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2 };

// Base of every texture: size and sampling settings.
class Texture : public Object {
 public:
  int GetWidth() const noexcept { return width_; }
  int GetHeight() const noexcept { return height_; }
  FilterMode GetFilterMode() const noexcept { return filterMode_; }
  void SetFilterMode(FilterMode mode) noexcept { filterMode_ = mode; }
  TextureWrapMode GetWrapMode() const noexcept { return wrapMode_; }
  void SetWrapMode(TextureWrapMode mode) noexcept { wrapMode_ = mode; }
  // Counts content changes, so that renderers know when to draw again.
  std::uint64_t GetContentVersion() const noexcept { return contentVersion_; }

 protected:
  Texture(std::string name, int width, int height);
  // Changes only the two numbers; a derived class must bring its own pixel storage in line.
  void SetSize(int width, int height) noexcept;
  // Neither SetSize nor a mode change calls this, so derived classes do it when their content
  // changes.
  void BumpContentVersion() noexcept { ++contentVersion_; }

 private:
  int width_ = 0;
  int height_ = 0;
  FilterMode filterMode_ = FilterMode::Bilinear;
  TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
  std::uint64_t contentVersion_ = 0;
};

}  // namespace engine

#pragma once

#include <memory>

#include "platform/engine/ui/Graphic.h"

namespace engine::UI {

// A graphic that shows a whole texture (or the part its UV rectangle names); white without one.
class RawImage : public Graphic {
 public:
  RawImage() = default;
  RawImage(const RawImage& other);

  Texture* GetTexture() const;
  // Null removes the texture.
  void SetTexture(Texture* texture);
  Rect GetUVRect() const { return uvRect_; }
  void SetUVRect(const Rect& rect);
  // The rectangle takes the texture's size times the UV rectangle's.
  void SetNativeSize();

  Texture* GetMainTexture() const override;

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void OnPopulateMesh(VertexHelper& helper) override;

 private:
  std::shared_ptr<Texture> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine::UI

#pragma once

#include "platform/engine/ui/Image.h"

namespace club {

// An image drawn as a disc, or a pie slice of it: a fan of wedges from the pivot whose texture
// coordinates map the sprite onto the disc (the pivot on the sprite's centre). The radius is the
// pivot's distance from the rectangle's left edge.
class CircleImage : public engine::UI::Image {
 public:
  // More wedges than this cannot be told apart on a screen: a disc as wide as a 4K screen has a rim of
  // about 12,000 pixels, so each wedge's chord stays under three pixels. Larger counts are drawn with
  // this many (and logged), so a template value near 2^31 does not ask for billions of vertices.
  static constexpr int kMaxSegmentCount = 4096;

  int segmentCount = 36;
  int fillPercent = 100;  // share of the full turn

  int GetSegmentCount() const { return segmentCount; }
  void SetSegmentCount(int count);

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void OnPopulateMesh(engine::UI::VertexHelper& helper) override;

 private:
  // The wedges drawn for `segmentCount`; a clamp is logged once per count, not at every rebuild.
  int DrawnSegmentCount();

  int loggedClampOf_ = 0;
};

}  // namespace club

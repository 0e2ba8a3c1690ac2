#pragma once

#include <memory>
#include <vector>

#include "platform/engine/RectTransform.h"
#include "platform/engine/Transform.h"
#include "platform/tween/PathTweener.h"
#include "platform/tween/ShakeTweener.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweener.h"

// Tweens of placement. Each tween's target is the transform (so the package's operations by
// target take the transform, and the tween dies with it). A null or destroyed transform gives a
// tween that is already killed. Rotations are Euler degrees, the shortest way unless
// `shortestWay` is false.
namespace tween {

std::shared_ptr<Tweener<Vector3>> DOMove(engine::Transform* transform, Vector3 end, float duration,
                                         bool snapping = false);
std::shared_ptr<Tweener<float>> DOMoveX(engine::Transform* transform, float end, float duration);
std::shared_ptr<Tweener<float>> DOMoveY(engine::Transform* transform, float end, float duration);
std::shared_ptr<Tweener<Vector3>> DOLocalMove(engine::Transform* transform, Vector3 end, float duration,
                                              bool snapping = false);
std::shared_ptr<Tweener<float>> DOLocalMoveX(engine::Transform* transform, float end, float duration);
std::shared_ptr<Tweener<float>> DOLocalMoveY(engine::Transform* transform, float end, float duration);
std::shared_ptr<Tweener<Vector3>> DORotate(engine::Transform* transform, Vector3 endEuler, float duration,
                                           bool shortestWay = true);
std::shared_ptr<Tweener<Vector3>> DOLocalRotate(engine::Transform* transform, Vector3 endEuler,
                                                float duration, bool shortestWay = true);
std::shared_ptr<Tweener<Vector3>> DOScale(engine::Transform* transform, Vector3 end, float duration);
std::shared_ptr<Tweener<Vector3>> DOScale(engine::Transform* transform, float end, float duration);
std::shared_ptr<PathTweener> DOPath(engine::Transform* transform, std::vector<Vector3> waypoints,
                                    float duration, PathType type = PathType::Linear, int resolution = 10);
std::shared_ptr<PathTweener> DOLocalPath(engine::Transform* transform, std::vector<Vector3> waypoints,
                                         float duration, PathType type = PathType::Linear,
                                         int resolution = 10);
std::shared_ptr<ShakeTweener> DOPunchPosition(engine::Transform* transform, Vector3 punch, float duration,
                                              int vibrato = 10, float elasticity = 1);
std::shared_ptr<ShakeTweener> DOPunchScale(engine::Transform* transform, Vector3 punch, float duration,
                                           int vibrato = 10, float elasticity = 1);
std::shared_ptr<ShakeTweener> DOPunchRotation(engine::Transform* transform, Vector3 punch, float duration,
                                              int vibrato = 10, float elasticity = 1);
std::shared_ptr<ShakeTweener> DOShakePosition(engine::Transform* transform, Vector3 strength, float duration,
                                              int vibrato = 10);
std::shared_ptr<ShakeTweener> DOShakeScale(engine::Transform* transform, Vector3 strength, float duration,
                                           int vibrato = 10);
std::shared_ptr<ShakeTweener> DOShakeRotation(engine::Transform* transform, Vector3 strength, float duration,
                                              int vibrato = 10);

// The rect transform's anchored position and size.
std::shared_ptr<Tweener<Vector2>> DOAnchorPos(engine::RectTransform* rect, Vector2 end, float duration,
                                              bool snapping = false);
std::shared_ptr<Tweener<float>> DOAnchorPosX(engine::RectTransform* rect, float end, float duration);
std::shared_ptr<Tweener<float>> DOAnchorPosY(engine::RectTransform* rect, float end, float duration);
std::shared_ptr<Tweener<Vector2>> DOSizeDelta(engine::RectTransform* rect, Vector2 end, float duration,
                                              bool snapping = false);

// Kills the tweens whose target is the object (complete: completes them first); how many.
int DOKill(const engine::Object* target, bool complete = false);

// The placement providers of the tween component's kinds (positions, rotations, scale, the rect
// size); TweenTargets installs them by itself.
void RegisterTransformTargets();

}  // namespace tween

#pragma once

// Everything of the media layer at once.
#include "platform/engine/media/Animation.h"
#include "platform/engine/media/AnimationCurve.h"
#include "platform/engine/media/Animator.h"
#include "platform/engine/media/AudioListener.h"
#include "platform/engine/media/AudioSource.h"
#include "platform/engine/media/Camera.h"
#include "platform/engine/media/ClipSampler.h"
#include "platform/engine/media/MediaTypes.h"
#include "platform/engine/media/MeshRenderers.h"
#include "platform/engine/media/ParticleSystem.h"
#include "platform/engine/media/Renderer.h"

# UI components and effects that panel templates carry; RegisterUIComponentTypes lists them.
list(APPEND CLUB_SOURCES
  ui/AvatarRtManager.cpp
  ui/ButtonBase.cpp
  ui/ButtonColor.cpp
  ui/ButtonFeedback.cpp
  ui/ButtonScale.cpp
  ui/ButtonTween.cpp
  ui/EventTriggerListener.cpp
  ui/HeadAnimator.cpp
  ui/LayerOrder.cpp
  ui/NumberText.cpp
  ui/OrvaneAniFinishHandler.cpp
  ui/OrvaneDynamicLayer.cpp
  ui/ObjectSwitcher.cpp
  ui/OrvanePressAndDragScript.cpp
  ui/OrvaneUICoinPlayParticle.cpp
  ui/ParticleMaskClip.cpp
  ui/ParticleMaterialInstance.cpp
  ui/PictureComponentTypes.cpp
  ui/ShadowParameter.cpp
  ui/SpineAnim.cpp
  ui/SpineAvatarShadow.cpp
  ui/TextBubbleAutoSize.cpp
  ui/UIComponentTypes.cpp
  ui/UIFieldValues.cpp
  ui/UIFollowTarget.cpp
  ui/UIIcon.cpp
  ui/UIParticle.cpp
  ui/UIRawImage.cpp
  ui/VellicorRenderLayChange.cpp
  ui/VoiceButtonEX.cpp
  ui/WaypointParticles.cpp)
list(APPEND CLUB_LINK_LIBS platform_engine_ui platform_engine_media platform_tween platform_bridge)

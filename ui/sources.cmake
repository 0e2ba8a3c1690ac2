# UI components and effects that panel templates carry; RegisterUIComponentTypes lists them.
list(APPEND CLUB_SOURCES
  ui/ActorOutfit.cpp
  ui/ButtonBase.cpp
  ui/ButtonColor.cpp
  ui/ButtonFeedback.cpp
  ui/ButtonScale.cpp
  ui/ButtonTween.cpp
  ui/CoinAnimationCSMonoBehaviour.cpp
  ui/CoinFlyTestDriver.cpp
  ui/EventTriggerListener.cpp
  ui/HeadAnimator.cpp
  ui/LayerOrder.cpp
  ui/LightSweepEffect.cpp
  ui/NumberText.cpp
  ui/OrvaneAniFinishHandler.cpp
  ui/OrvaneCoinParticleSystem.cpp
  ui/OrvaneDynamicLayer.cpp
  ui/OrvanePressAndDragScript.cpp
  ui/OrvanePtcMoveScript.cpp
  ui/OutfitDescTable.cpp
  ui/PathWaypointSync.cpp
  ui/PigIcon.cpp
  ui/TextBubbleAutoSize.cpp
  ui/TiltParallax.cpp
  ui/UIComponentTypes.cpp
  ui/UIFieldValues.cpp
  ui/UIFollowTarget.cpp
  ui/VellicorRenderLayChange.cpp
  ui/VoiceButtonEX.cpp
  ui/WaypointList.cpp
  ui/WaypointMover.cpp)
list(APPEND CLUB_LINK_LIBS platform_engine_ui platform_engine_media platform_tween platform_bridge)

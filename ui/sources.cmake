# UI components and effects that panel templates carry; RegisterUIComponentTypes lists them.
list(APPEND CLUB_SOURCES
  ui/ButtonBase.cpp
  ui/ButtonColor.cpp
  ui/ButtonFeedback.cpp
  ui/ButtonScale.cpp
  ui/ButtonTween.cpp
  ui/ChatDemo.cpp
  ui/EventTriggerListener.cpp
  ui/HeadAnimator.cpp
  ui/InlieSpriteText.cpp
  ui/InlieText.cpp
  ui/InlineTextSupport.cpp
  ui/LayerOrder.cpp
  ui/LineSpriteManager.cpp
  ui/NumberText.cpp
  ui/OrvaneAniFinishHandler.cpp
  ui/OrvaneDynamicLayer.cpp
  ui/OrvaneOutlineShadowEffect.cpp
  ui/OrvanePressAndDragScript.cpp
  ui/SpriteAsset.cpp
  ui/SpriteGraphic.cpp
  ui/SpriteMeshManager.cpp
  ui/TestText.cpp
  ui/TextBubbleAutoSize.cpp
  ui/TextSpacing.cpp
  ui/TypewriterText.cpp
  ui/UIComponentTypes.cpp
  ui/UIFieldValues.cpp
  ui/UIFollowTarget.cpp
  ui/VellicorRenderLayChange.cpp
  ui/VoiceButtonEX.cpp)
list(APPEND CLUB_LINK_LIBS platform_engine_ui platform_engine_media platform_tween platform_bridge)

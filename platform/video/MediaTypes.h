#pragma once

namespace video {

// Where a media path is relative to (the numbers are the ones scripts pass).
enum class FileLocation {
  AbsolutePathOrURL = 0,
  RelativeToProjectFolder = 1,
  RelativeToStreamingAssetsFolder = 2,
  RelativeToDataFolder = 3,
  RelativeToPersistentDataFolder = 4,
};

// What a player reports to its listeners.
enum class EventType {
  MetaDataReady = 0,
  ReadyToPlay = 1,
  Started = 2,
  FirstFrameReady = 3,
  FinishedPlaying = 4,
  Closing = 5,
  Error = 6,
  SubtitleChange = 7,
  Stalled = 8,
  Unstalled = 9,
  ResolutionChanged = 10,
  StartedSeeking = 11,
  FinishedSeeking = 12,
  StartedBuffering = 13,
  FinishedBuffering = 14,
};

// The error that comes with an Error event (None with every other event).
enum class ErrorCode {
  None = 0,
  LoadFailed = 100,
  DecodeFailed = 200,
};

// How a frame holds the pictures of the two eyes, when the media does not say.
enum class StereoPacking {
  None = 0,
  TopBottom = 1,
  LeftRight = 2,
};

// Where the media's sound goes on platforms that offer the choice.
enum class AudioOutput {
  System = 0,  // the platform's own output
  Engine = 1,  // through the engine's audio output
};

const char* EventTypeName(EventType type);

}  // namespace video

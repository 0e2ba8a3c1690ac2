#include "core/log/LogHelper.h"

#include "core/log/LogManager.h"
#include "core/app/TypeNames.h"
#include "platform/engine/Console.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Player.h"

namespace club {

namespace {

void ToConsole(std::int32_t level, std::string_view text) {
  switch (level) {
    case LogManager::PLOG_LEVEL_WARNING:
      engine::Console::LogWarning(text);
      break;
    case LogManager::PLOG_LEVEL_LOG:
      engine::Console::Log(text);
      break;
    default:
      engine::Console::LogError(text);
      break;
  }
}

}  // namespace

void LogHelper::Write(std::int32_t level, std::string_view text) {
  if (engine::IsMainThread() && engine::Player::Current() != nullptr) {
    if (LogManager::IsReleased()) {
      ToConsole(level, text);
      return;
    }
    if (LogManager* manager = LogManager::GetInstance()) {
      manager->Log(level, text, LogManager::LogSource::Flog);
      return;
    }
    ToConsole(level, text);
    return;
  }
  if (const auto shared = LogManager::LiveShared()) {
    shared->Log(level, text, LogManager::LogSource::Flog);
  } else {
    ToConsole(level, text);
  }
}

void LogHelper::Error(std::string_view text) {
  Write(LogManager::PLOG_LEVEL_ERROR, text);
}
void LogHelper::Warning(std::string_view text) {
  Write(LogManager::PLOG_LEVEL_WARNING, text);
}
void LogHelper::Exception(std::string_view text) {
  Write(LogManager::PLOG_LEVEL_EXCEPTION, text);
}
void LogHelper::Log(std::string_view text) {
  Write(LogManager::PLOG_LEVEL_LOG, text);
}

void LogHelper::Exception(const std::exception& error) {
  Exception(SimpleTypeName(typeid(error)) + ": " + error.what());
}

void LogHelper::WriteMode(std::int32_t mode, std::string text) {
  const auto shared = LogManager::LiveShared();
  if (shared == nullptr) {
    engine::Console::Log(text);
    return;
  }
  if (!shared->IsModeEnabled(mode)) return;
  Write(LogManager::PLOG_LEVEL_LOG, "[" + shared->GetLogModeName(mode) + "]" + text);
}

std::string LogHelper::UrlEncode(std::string_view text, bool upper) {
  static constexpr char Lower[] = "0123456789abcdef";
  static constexpr char Upper[] = "0123456789ABCDEF";
  const char* digits = upper ? Upper : Lower;
  std::string encoded;
  encoded.reserve(text.size() * 3);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' ||
                            byte == '!' || byte == '*' || byte == '(' || byte == ')';
    if (unreserved) {
      encoded += c;
    } else if (byte == ' ') {
      encoded += upper ? "%2B" : "+";
    } else {
      encoded += '%';
      encoded += digits[byte >> 4];
      encoded += digits[byte & 0x0F];
    }
  }
  return encoded;
}

std::string LogHelper::SecretTail(std::string_view secret) {
  constexpr std::size_t shown = 4;
  if (secret.size() <= shown) return "****";
  std::size_t start = secret.size() - shown;
  while (start < secret.size() && (static_cast<unsigned char>(secret[start]) & 0xC0) == 0x80) ++start;
  return "****" + std::string(secret.substr(start));
}

}  // namespace club

// Short amounts, comma groups and their way back.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/text/OrvaneNumberConverter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/media/AudioSource.h"
#include "platform/engine/ui/text/Text.h"

namespace club::test {
namespace {

using C = OrvaneNumberConverter;

class OrvaneNumberConverterTest : public ::testing::Test {
 protected:
  ~OrvaneNumberConverterTest() override { C::units = {u'K', u'M', u'B', u'T', u'Q'}; }
};

TEST_F(OrvaneNumberConverterTest, Abbreviations) {
  struct Case {
    std::int64_t value;
    int digits;
    const char* text;
  };
  const std::vector<Case> cases = {
      {999, 3, "999"},
      {1000, 3, "1K"},
      {1005, 3, "1K"},
      {1050, 3, "1.05K"},
      {12345, 3, "12.34K"},
      {1234567, 3, "1.23M"},
      {-2'500'000, 3, "-2.50M"},
      {1234567, 7, "1,234,567"},
      {-999, 3, "-999"},
      {1'000'000'000'000'000'000, 3, "1000Q"},
      // The most negative value has a magnitude too.
      {std::numeric_limits<std::int64_t>::min(), 3, "-9223.37Q"},
      {std::numeric_limits<std::int64_t>::min(), 30, "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(C::ConvertTo(c.value, c.digits), c.text) << c.value << " with " << c.digits;
  }
  EXPECT_EQ(C::ConvertTo(std::int64_t{1234}), "1.23K");

  struct UnsignedCase {
    std::uint64_t value;
    bool full;
    const char* text;
  };
  const std::vector<UnsignedCase> unsignedCases = {
      {999'998, true, "999,998"},
      {999'999, true, "999.99K"},
      {500, false, "0.50K"},
      {5, false, "0K"},
      {std::numeric_limits<std::uint64_t>::max(), true, "18446.74Q"},
  };
  for (const UnsignedCase& c : unsignedCases) {
    EXPECT_EQ(C::ConvertTo(c.value, c.full), c.text) << c.value;
  }

  C::units = {u'k', u'm', u'b'};
  EXPECT_EQ(C::ConvertTo(std::int64_t{5'000'000'000'000}, 3), "5000b");
  C::units = {u'\u4E07'};
  EXPECT_EQ(C::ConvertTo(std::int64_t{1'500'000}, 3), "1500\xE4\xB8\x87");
  C::units.clear();
  EXPECT_THROW(C::ConvertTo(std::int64_t{1'500'000}, 3), std::invalid_argument);
  EXPECT_EQ(C::ConvertTo(std::int64_t{15}, 3), "15");
}

TEST_F(OrvaneNumberConverterTest, CommaGroups) {
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"1234567", "1,234,567"}, {"123456", "123,456"}, {"-123456", "-123,456"}, {"", ""},
      {"12", "12"},             {"123", "123"},        {"1234", "1,234"},       {"-12", "-12"},
  };
  for (const auto& [text, grouped] : texts) EXPECT_EQ(C::ConvertToWithComma(text), grouped) << text;
  EXPECT_EQ(C::ConvertToWithComma(std::int64_t{-1234567}), "-1,234,567");
  EXPECT_EQ(C::ConvertToWithComma(std::uint64_t{1000}), "1,000");
  EXPECT_EQ(C::ConvertToWithComma(std::int64_t{0}), "0");
}

TEST_F(OrvaneNumberConverterTest, FirstTwoDigits) {
  EXPECT_EQ(C::ConvertToWithFirstTwo(98765), "98K");
  EXPECT_EQ(C::LastFirstTwoText(), "98000");
  EXPECT_EQ(C::ConvertToWithFirstTwo(1234567), "1.20M");
  EXPECT_EQ(C::ConvertToWithFirstTwo(5), "5");
  EXPECT_EQ(C::ConvertToWithFirstTwo(-98765), "-98K");
  EXPECT_EQ(C::LastFirstTwoText(), "-98000");
}

TEST_F(OrvaneNumberConverterTest, ReadingAmountsBack) {
  const std::vector<std::pair<std::string, std::int64_t>> good = {
      {"1,234", 1234}, {"1.5K", 1500}, {"2m", -1}, {"12X", -1}, {"-3", -3}, {"2M", 2'000'000},
  };
  for (const auto& [text, value] : good) EXPECT_EQ(C::ConvertFrom(text), value) << text;
  for (const char* bad : {"", ",", "K", "abcK", "1e30Q", "99999Q", "nanK", "infK"}) {
    EXPECT_THROW(C::ConvertFrom(bad), std::invalid_argument) << bad;
  }
  // A long text is echoed by its start.
  try {
    C::ConvertFrom(std::string(100'000, '9') + "Q");
    ADD_FAILURE() << "no failure";
  } catch (const std::invalid_argument& error) {
    EXPECT_EQ(std::string(error.what()),
              "OrvaneNumberConverter.ConvertFrom(\"" + std::string(200, '9') +
                  "... (100001 bytes)\"): the number before the unit does not read");
  }
}

TEST_F(OrvaneNumberConverterTest, Grids) {
  EXPECT_EQ(C::CalculateGrid(3), (std::vector<engine::Vector3>{{0, 0, 0}, {0, 0, -7}, {0, 0, -14}}));
  EXPECT_EQ(C::CalculateGridFast(4), (std::vector<engine::Vector3>{{0, 0, 0}, {4, 0, 0}, {0, 0, -8}, {4, 0, -8}}));
  EXPECT_TRUE(C::CalculateGrid(0).empty());
  EXPECT_THROW(C::CalculateGrid(-1), std::invalid_argument);
  EXPECT_THROW(C::CalculateGridFast(-1), std::invalid_argument);
}

TEST_F(OrvaneNumberConverterTest, AudioAndLabelNeedTheirObjects) {
  engine::Player player;
  C converter;
  EXPECT_THROW(converter.SetAudio(nullptr), std::runtime_error);
  EXPECT_THROW(converter.SetText("12K"), std::runtime_error);
  auto* object = engine::GameObject::Create("number");
  converter.audioSource = object->AddComponent<engine::AudioSource>();
  converter.label = object->AddComponent<engine::UI::Text>();
  converter.SetText("12K");
  EXPECT_EQ(converter.label->GetText(), "12K");
  converter.SetAudio(nullptr);
  engine::DestroyImmediate(object);
  EXPECT_THROW(converter.SetText("1"), std::runtime_error);
}

}  // namespace
}  // namespace club::test

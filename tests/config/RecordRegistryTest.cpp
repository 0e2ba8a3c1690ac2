// The registry by name, and the family-wide promises every record type keeps.

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>

#include "config/records/RecordCodec.h"
#include "config/records/RecordRegistry.h"
#include "config/records/RecordText.h"
#include "config/records/RecordXml.h"
#include "config/records/Records.pb.h"

namespace club {
namespace {

// Looks the same entry up in different ways. Find and Of must return the same pointer, so an entry
// can be identified by its address. An unknown name gives null from Find and from Create instead
// of failing.
TEST(RecordRegistry, FindsRecordTypesByName) {
  const RecordRegistry& registry = RecordRegistry::Instance();
  const RecordRegistry::Record* record = registry.Find("ConfUIInfo");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->descriptor, ConfUIInfo::descriptor());
  EXPECT_EQ(registry.Of(ConfUIInfo::descriptor()), record);
  ASSERT_EQ(record->fields.size(), 6u);
  EXPECT_EQ(record->fields[0].info->name, "inspection_frequency");
  EXPECT_EQ(record->fields[0].descriptor->default_value_float(), 10.0f);
  EXPECT_EQ(record->fields[4].info->xmlKind, RecordXmlKind::Element);
  const auto created = registry.Create("PBQuestionnaire");
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetDescriptor(), PBQuestionnaire::descriptor());
  EXPECT_EQ(registry.Find("EColor"), nullptr);  // an enumeration's wrapper is no record
  EXPECT_EQ(registry.Create("Nothing"), nullptr);
  EXPECT_EQ(*registry.FindEnum("EColor")->NameOf(5), "Color_Blue");
  EXPECT_EQ(registry.FindEnum("EBoostersType")->NumberOf("Swap"), 6);
  EXPECT_EQ(registry.FindEnum("ESide")->info->values[0].name, "Side_None");  // declaration order
}

// Tag 5 stands second although its number is higher than the two after it, and 11 is not used. The
// text form follows this order, while the encoder goes by tag.
TEST(RecordRegistry, DeclarationOrderDiffersFromTagOrderWhereTheRecordSaysSo) {
  const RecordRegistry::Record* player = RecordRegistry::Instance().Find("ConfPlayerTemplete");
  std::vector<int> tags;
  for (const RecordRegistry::Field& field : player->fields) tags.push_back(field.info->tag);
  EXPECT_EQ(tags, (std::vector<int>{1, 5, 2, 3, 6, 7, 8, 9, 10, 12, 13, 14, 15}));
}

// A record decoded from zero bytes equals a new one, encodes to nothing, renders with its own name,
// and survives its XML form.
TEST(RecordRegistry, EveryRecordTypeKeepsTheFamilyPromises) {
  const RecordRegistry& registry = RecordRegistry::Instance();
  // Goes through whatever is registered, so a new record type is covered without a change here. A
  // failed ASSERT ends the whole loop; the trace tells which type it stopped at.
  for (const RecordRegistry::Record& record : registry.Records()) {
    SCOPED_TRACE(std::string(record.info->name));
    std::string error;
    const auto decoded = RecordCodec::Decode(record.info->name, "", &error);
    ASSERT_NE(decoded, nullptr) << error;
    EXPECT_EQ(RecordCodec::Encode(*decoded), "");
    const std::string text = RecordText::ToText(*decoded);
    if (record.info->textForm) {
      // A search limited to position 0 gives 0 only if the text starts with the bracketed name.
      EXPECT_EQ(text.rfind("[" + std::string(record.info->name) + "]{", 0), 0u) << text;
    } else {
      EXPECT_EQ(text, "");
    }
    if (record.info->xmlForm) {
      const auto xml = RecordXml::ToXml(*decoded, &error);
      ASSERT_TRUE(xml) << error;
      // Starts from a new record, so the texts can match only if reading the XML neither sets a
      // wrong value nor disturbs a default.
      const auto back = registry.Create(record.info->name);
      EXPECT_TRUE(RecordXml::FromXml(*xml, *back, &error)) << error;
      EXPECT_EQ(RecordText::ToText(*back), text);
    }
  }
}

}  // namespace
}  // namespace club

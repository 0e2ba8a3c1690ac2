// The XML form: layout, enumeration values by name, 64-bit range, and the errors of bad documents.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "RecordTestSupport.h"
#include "config/records/RecordCodec.h"
#include "config/records/RecordXml.h"
#include "config/records/Records.pb.h"

namespace club {
namespace {

using test::Hex;

TEST(RecordXml, AttributesThenChildElementsInDeclarationOrder) {
  ConfUIInfo info;
  info.set_canvas_count(2);
  info.mutable_default_data()->set_name("p_default");
  info.mutable_default_data()->set_auto_remove(true);
  ConfUIFuncInfo* func = info.mutable_func_list()->add_func_info();
  func->set_func_type(3);
  func->add_accompanying("a&b");
  func->add_exclusion(-1);
  func->add_exclusion(4);
  func->add_close_accompanying("c");
  // The whole document is compared, so indentation counts: two spaces per level. A list becomes
  // one element per entry, as with the two exclusion elements, and the ampersand in a&b has to be
  // escaped.
  EXPECT_EQ(*RecordXml::ToXml(info),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<ConfUIInfo canvas_count=\"2\">\n"
            "  <default_data name=\"p_default\" auto_remove=\"true\" />\n"
            "  <func_list>\n"
            "    <func_info func_type=\"3\">\n"
            "      <accompanying>a&amp;b</accompanying>\n"
            "      <exclusion>-1</exclusion>\n"
            "      <exclusion>4</exclusion>\n"
            "      <close_accompanying>c</close_accompanying>\n"
            "    </func_info>\n"
            "  </func_list>\n"
            "</ConfUIInfo>\n");
}

TEST(RecordXml, ChildElementsFollowDeclarationOrderNotTags) {
  PBChip chip;
  chip.mutable_properties()->set_falling(true);  // tag 9, declared after grade_resource (tag 10)
  chip.add_grade_resource("g");
  // The generated C++ accessor is lower case, while the XML keeps the declared name, Echipgrid.
  chip.set_echipgrid(PBChipGrid::e_2x2);
  const std::string xml = *RecordXml::ToXml(chip);
  EXPECT_NE(xml.find("<PBChip Echipgrid=\"e_2x2\">"), std::string::npos) << xml;
  EXPECT_LT(xml.find("<grade_resource>"), xml.find("<properties"));
}

TEST(RecordXml, EnumerationValuesByName) {
  PBTaskGroup group;
  ASSERT_TRUE(RecordXml::FromXml(R"(<PBTaskGroup group_type="GroupType_None" active_type="GAT_None"/>)", group));
  EXPECT_EQ(group.group_type(), 1);
  EXPECT_EQ(group.active_type(), ESGroupActiveType::GAT_None);
  PBCondition condition;
  ASSERT_TRUE(RecordXml::FromXml(R"(<PBCondition cd_conditionType="ConditionType_OR"/>)", condition));
  // The first byte, 0x10, is field 2 with the varint type (2 * 8 + 0), and 0x65 is 6 * 16 + 5 =
  // 101, so the name was stored as its number.
  EXPECT_EQ(Hex(RecordCodec::Encode(condition)), "10 65");  // 101
  PBResourceValue value;
  ASSERT_TRUE(RecordXml::FromXml(R"(<PBResourceValue type="Resource_Gold" value="5"/>)", value));
  EXPECT_EQ(value.type(), 101);
  PBBoostersItem item;
  // XML uses Swap in both directions; the trailing underscore of the C++ enumerator must not reach
  // the document.
  ASSERT_TRUE(RecordXml::FromXml(R"(<PBBoostersItem type="Swap"/>)", item));
  EXPECT_EQ(item.type(), EBoostersType::Swap_);
  EXPECT_NE(RecordXml::ToXml(item)->find("type=\"Swap\""), std::string::npos);
}

TEST(RecordXml, SixtyFourBitRange) {
  PBUserInfo user;
  // The upper limit would be altered if parsing went through a double, which cannot hold
  // 9223372036854775807 exactly, and 5000000000 does not fit in 32 bits.
  ASSERT_TRUE(RecordXml::FromXml(
      R"(<PBUserInfo kelmId="-9223372036854775808" role_id="9223372036854775807" guildId="5000000000"/>)", user));
  EXPECT_EQ(user.kelmid(), INT64_MIN);
  EXPECT_EQ(user.role_id(), INT64_MAX);
  EXPECT_EQ(user.guildid(), 5000000000);
  PBUserInfo back;
  // Writing and reading back shows that the writer keeps both limits as well.
  ASSERT_TRUE(RecordXml::FromXml(*RecordXml::ToXml(user), back));
  EXPECT_EQ(back.kelmid(), INT64_MIN);
  EXPECT_EQ(back.role_id(), INT64_MAX);
}

TEST(RecordXml, ListsKeepDocumentOrderAndSkipUnknownNames) {
  PBSkillTimeline timeline;
  // The colour attribute and the note element match no field and are passed over without failing
  // the read or taking a place in the list. The third entry has no skillUnitType, so it keeps the
  // default.
  ASSERT_TRUE(RecordXml::FromXml(R"(<PBSkillTimeline id="3" colour="red">
      <timelines delayTime="30" skillUnitType="performace"/>
      <note>ignored</note>
      <timelines delayTime="10" skillUnitType="hidemap"/>
      <timelines delayTime="20"/>
    </PBSkillTimeline>)",
                                 timeline));
  ASSERT_EQ(timeline.timelines_size(), 3);
  EXPECT_EQ(timeline.timelines(0).delaytime(), 30);
  EXPECT_EQ(timeline.timelines(0).skillunittype(), ESkillUnitType::performace);
  EXPECT_EQ(timeline.timelines(1).skillunittype(), ESkillUnitType::hidemap);
  EXPECT_EQ(timeline.timelines(2).skillunittype(), ESkillUnitType::skill_None);
}

TEST(RecordXml, NumberSpellings) {
  PBProgress progress;
  // The reader takes surrounding spaces, an upper-case exponent and a leading plus: 1E+3 becomes
  // 1000.
  ASSERT_TRUE(RecordXml::FromXml(R"(<PBProgress startTime=" 1E+3 " endTime="+2.5" curValue="INF" maxValue="-0.125"/>)",
                                 progress));
  EXPECT_EQ(progress.starttime(), 1000.0);
  EXPECT_EQ(progress.endtime(), 2.5);
  EXPECT_TRUE(std::isinf(progress.curvalue()));
  // Writing does not preserve the input spelling: 1E+3 comes back as 1000 and +2.5 as 2.5.
  EXPECT_NE(RecordXml::ToXml(progress)->find("startTime=\"1000\" endTime=\"2.5\" curValue=\"INF\""),
            std::string::npos);
  PBChipProperties properties;
  ASSERT_TRUE(RecordXml::FromXml(R"(<PBChipProperties interactive="1" falling="false" active="true"/>)", properties));
  EXPECT_TRUE(properties.interactive());
  // An attribute that spells out false still marks the field as present.
  EXPECT_TRUE(properties.has_falling());
  EXPECT_FALSE(properties.falling());
  EXPECT_TRUE(properties.active());
  std::string error;
  // A bool is read from 1, true or false above, but yes is refused, and the error names the
  // record, the field and the offending text.
  EXPECT_FALSE(RecordXml::FromXml(R"(<PBChipProperties visible="yes"/>)", properties, &error));
  EXPECT_NE(error.find("PBChipProperties.visible: cannot read \"yes\""), std::string::npos) << error;
}

// One document to be read as a PBShop and a fragment the error must contain. An empty errorPart
// marks a document that has to be read successfully.
struct BadXml {
  const char* what;
  const char* xml;
  const char* errorPart;
};

void PrintTo(const BadXml& p, std::ostream* os) { *os << p.what; }

// Enumerations are accepted by name, so a type given as 1 fails. 3000000000 fails because int32
// ends at 2147483647.
const BadXml kBadXml[] = {
    {"UnlistedEnumName", R"(<PBShop type="EST_Weekly"/>)", "PBShop.type: \"EST_Weekly\" is no value of EShopType"},
    {"EnumByNumber", R"(<PBShop type="1"/>)", "is no value of EShopType"},
    {"NotANumber", R"(<PBShop id="12x"/>)", "PBShop.id: cannot read \"12x\""},
    {"NegativeUnsigned", R"(<PBShop id="-1"/>)", "PBShop.id: cannot read"},
    {"BeyondInt32", R"(<PBShop show_type="3000000000"/>)", "PBShop.show_type: cannot read"},
    {"UnknownChildElementIsSkipped", R"(<PBShop><unused/></PBShop>)", ""},
    {"WrongRoot", R"(<PBShopList/>)", "the root element is not PBShop"},
    {"NotWellFormed", R"(<PBShop id="1">)", "XML not well-formed"},
};

class RecordBadXml : public testing::TestWithParam<BadXml> {};

TEST_P(RecordBadXml, Fails) {
  PBShop shop;
  // Gives the record a value that none of the documents sets, so the check below can tell whether
  // a failed read cleared it.
  shop.set_order(5);
  std::string error;
  const bool read = RecordXml::FromXml(GetParam().xml, shop, &error);
  if (*GetParam().errorPart == '\0') {  // a control case: unknown child elements are skipped
    EXPECT_TRUE(read) << error;
    return;
  }
  EXPECT_FALSE(read);
  // Only a fragment is compared, so the surrounding wording may change without breaking the case.
  EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
  // A failed read has to leave a cleared record: the order of 5 set above is gone and type is at
  // its default.
  EXPECT_FALSE(shop.has_order());
  EXPECT_EQ(shop.type(), EShopType::EST_Normal);
}

INSTANTIATE_TEST_SUITE_P(Read, RecordBadXml, testing::ValuesIn(kBadXml),
                         [](const testing::TestParamInfo<BadXml>& info) { return std::string(info.param.what); });

TEST(RecordXml, BadValueInANestedElementFailsTheRecord) {
  PBShopList list;
  std::string error;
  // The first shop is valid, yet the list ends up empty: one bad value discards the whole record,
  // not just the entry holding it.
  EXPECT_FALSE(RecordXml::FromXml(R"(<PBShopList><shops id="1"/><shops id="x"/></PBShopList>)", list, &error));
  EXPECT_EQ(list.shops_size(), 0);
  EXPECT_NE(error.find("PBShop.id"), std::string::npos) << error;
}

TEST(RecordXml, RecordsWithoutXmlNamesHaveNoXmlForm) {
  std::string error;
  EXPECT_FALSE(RecordXml::ToXml(PBEquip(), &error));
  EXPECT_EQ(error, "PBEquip has no XML form");
  PBEquip equip;
  // Reading fails even though the root element carries the record's name, so the refusal is not
  // about a wrong root.
  EXPECT_FALSE(RecordXml::FromXml("<PBEquip/>", equip, &error));
  ConfQualityInfo quality;
  EXPECT_FALSE(RecordXml::FromXml("<ConfQualityInfo/>", quality, &error));
}

TEST(RecordXml, EmptyRecordHasAnEmptyElement) {
  // A record without attributes or children still yields a document: the XML header and one
  // self-closing root element.
  EXPECT_EQ(*RecordXml::ToXml(PBEnumDefine()), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<PBEnumDefine />\n");
}

}  // namespace
}  // namespace club

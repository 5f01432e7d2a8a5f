// Class information and class ids, apart from any module.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/core/FourCharCode.h"
#include "framework/core/ProductFactory.h"
#include "framework/formats/vst3/Vst3Factory.h"

// This program makes no instances itself; the loaded module does.
IFxBase* MakeProductObject(void*) { return nullptr; }

namespace {

TEST(Vst3Factory, ClassIdIsTheFixedWordsTheMakerAndTheProduct) {
  const vst3::Tuid id = Vst3ClassId(FourCharCode("QV34"));
  // Written out byte by byte instead of computed, so a change of byte order in Vst3ClassId fails
  // here.
  const uint8_t expected[16] = {0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F, 'Q', 'V', 'X', 'L', 'Q', 'V', '3', '4'};
  EXPECT_EQ(std::memcmp(id.bytes, expected, 16), 0);
}

TEST(Vst3Factory, ClassInfoComesFromTheProductTable) {
  vst3::ClassInfo2 info;
  // The version passed differs from the table's on purpose: reading back "1.3.1" proves that the
  // row was used.
  FillVst3ClassInfo(&info, Vst3ClassId(FourCharCode("QV34")), "MorvaneMono", "9.9.9");
  EXPECT_STREQ(info.name, "MorvaneMono");
  EXPECT_STREQ(info.category, "Audio Module Class");
  EXPECT_STREQ(info.subCategories, "Fx|EQ");
  EXPECT_STREQ(info.version, "1.3.1");
  EXPECT_STREQ(info.sdkVersion, "VST 3.6.0");
  // FillVst3ClassInfo writes no vendor; the maker's name is in the factory information.
  EXPECT_STREQ(info.vendor, "");
  EXPECT_EQ(info.cardinality, 0x7FFFFFFF);
  EXPECT_EQ(info.classFlags, 2u);
}

TEST(Vst3Factory, LongTextsAreCutAndKeepTheirTerminator) {
  // Seventy characters go into a field of 64, so 63 are kept and the last place holds the
  // terminator. The name has no row either, so the lookup runs to its end without a match.
  const std::string name(70, 'n');
  vst3::ClassInfo2 info;
  FillVst3ClassInfo(&info, Vst3ClassId(1), name.c_str(), "1.0.0");
  EXPECT_EQ(std::string(info.name), name.substr(0, 63));
  EXPECT_EQ(info.name[63], '\0');
  vst3::FactoryInfo factory;
  FillVst3FactoryInfo(&factory);
  EXPECT_STREQ(factory.vendor, "Quenfield");
  EXPECT_EQ(factory.flags, 0x10);
}

}  // namespace

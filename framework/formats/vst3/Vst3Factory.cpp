/*
 * Builds the class factory that describes the module's one product and makes its instances.
 * Vst3PluginFactory fills two process-wide records, gFactoryInfo and gClassInfo, and registers the
 * class with CreateVst3Instance as its maker. gFactory points at the live factory so that later
 * calls share it, and Destroy clears it when that factory goes. The records stay, so a factory
 * built afterwards needs no second probe instance.
 */
#include "framework/formats/vst3/Vst3Factory.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "framework/core/FourCharCode.h"
#include "framework/core/ProductFactory.h"
#include "framework/formats/vst3/IFxVST3.h"
#include "platform/vst3/CPluginFactory.h"
#include "platform/vst3/Vst3Constants.h"

namespace {

struct ProductClassText {
  const char* name;
  const char* subCategories;
  const char* version;
};

// Rows are found by the whole name, so a Mono variant needs a row of its own. A name without a row
// gets "Fx" and the caller's version text.
constexpr ProductClassText kProducts[] = {
    {"Morvane", "Fx|EQ", "1.3.1"},          {"MorvaneMono", "Fx|EQ", "1.3.1"},
    {"Pellinor", "Fx|EQ", "3.1.3"},         {"Vardune", "Fx|EQ", "3.1.3"},
    {"Tiverin", "Fx|EQ", "2.0.7"},          {"Heskel", "Fx", "1.4.8"},
    {"Brivant", "Fx|Channel Strip", "1.4.3"}, {"BrivantMono", "Fx|Channel Strip", "1.4.3"},
    {"Stalvik", "Fx|Channel Strip", "1.6.3"}, {"Corvith", "Fx|Dynamics", "1.9.19"},
    {"CorvithMono", "Fx|Dynamics", "1.9.19"}, {"Kestrow", "Fx|Dynamics", "3.0.6"},
    {"Drevik", "Fx|Dynamics", "1.3.9"},     {"Palomet", "Fx|Dynamics", "1.0.14"},
    {"PalometMono", "Fx|Dynamics", "1.0.14"}, {"Ambrell", "Fx|Dynamics", "1.2.3"},
    {"AmbrellMono", "Fx|Dynamics", "1.2.3"}, {"Lurasol", "Fx|Mastering", "2.0.8"},
    {"Halvora", "Fx|Analyzer", "2.0.5"},    {"Gantrel", "Fx|Analyzer", "2.0.9"},
    {"Cavrel", "Fx|Analyzer", "1.0.23"},    {"Tesquel", "Fx|Analyzer", "4.3.4"},
    {"Fennick", "Fx|Tools", "1.6.11"},      {"Ulvandor", "Fx|Tools", "1.0.10"},
    {"Nyssar", "Fx|Spatial", "1.1.1"},
};

// The factory's own process-wide pointer goes with the factory.
class ModuleFactory : public vst3::CPluginFactory {
 public:
  using CPluginFactory::CPluginFactory;
 protected:
  void Destroy() override;
};

ModuleFactory* gFactory = nullptr;
unsigned gFilled = 0;  // 1: factory information, 2: class information
vst3::FactoryInfo gFactoryInfo;
vst3::ClassInfo2 gClassInfo;

// The pointer is cleared before the delete, so Vst3PluginFactory builds a new factory instead of
// handing out a dead one.
void ModuleFactory::Destroy() {
  if (gFactory == this) gFactory = nullptr;
  delete this;
}

}  // namespace

void FillVst3FactoryInfo(vst3::FactoryInfo* info) noexcept {
  std::memset(info, 0, sizeof *info);
  vst3::CopyField(info->vendor, sizeof info->vendor, "Quenfield");
  vst3::CopyField(info->url, sizeof info->url, "www.quenfield.example");
  vst3::CopyField(info->email, sizeof info->email, "support@quenfield.example");
  info->flags = vst3::kUnicode;
}

// The fixed words go in low byte first, so 0xF2AEE70D becomes 0D E7 AE F2. The maker and product
// codes go in high byte first, so their characters read in order from byte 8 on. Hosts find a
// plug-in again by this id, so changing a byte makes it a different plug-in to them.
vst3::Tuid Vst3ClassId(int32_t uniqueId) noexcept {
  const uint32_t words[4] = {0xF2AEE70Du, 0x4F4E00DEu, 0, 0};
  vst3::Tuid id{};
  for (int w = 0; w < 2; ++w)
    for (int b = 0; b < 4; ++b) id.bytes[4 * w + b] = static_cast<uint8_t>(words[w] >> (8 * b));
  const uint32_t maker = static_cast<uint32_t>(FourCharCode("QVXL"));
  const uint32_t product = static_cast<uint32_t>(uniqueId);
  for (int b = 0; b < 4; ++b) {
    id.bytes[8 + b] = static_cast<uint8_t>(maker >> (24 - 8 * b));
    id.bytes[12 + b] = static_cast<uint8_t>(product >> (24 - 8 * b));
  }
  return id;
}

void FillVst3ClassInfo(vst3::ClassInfo2* info, const vst3::Tuid& cid, const char* className,
                       const char* versionText) noexcept {
  // Fields not set below stay zero; vendor is one of them and reads as an empty text.
  std::memset(info, 0, sizeof *info);
  info->cid = cid;
  info->cardinality = vst3::kManyInstances;
  vst3::CopyField(info->category, sizeof info->category, vst3::kVstAudioEffectClass);
  vst3::CopyField(info->name, sizeof info->name, className);
  info->classFlags = vst3::kSimpleModeSupported;
  const char* subCategories = "Fx";
  // A row wins over the caller's text: "MorvaneMono" passed with "9.9.9" comes out as "Fx|EQ" and
  // "1.3.1".
  for (const ProductClassText& product : kProducts) {
    if (std::strcmp(product.name, className) != 0) continue;
    subCategories = product.subCategories;
    versionText = product.version;
  }
  vst3::CopyField(info->subCategories, sizeof info->subCategories, subCategories);
  vst3::CopyField(info->version, sizeof info->version, versionText);
  vst3::CopyField(info->sdkVersion, sizeof info->sdkVersion, "VST 3.6.0");
}

vst3::FUnknown* CreateVst3Instance(void*) {
  IFxBase* plugin = CreatePlugin(nullptr);
  auto* instance = dynamic_cast<IFxVST3*>(plugin);
  // The cast gives null both when nothing was made and when the object is no IFxVST3.
  if (!instance) {
    DestroyPlugin(plugin);
    return nullptr;
  }
  return static_cast<vst3::IAudioProcessor*>(instance);
}

vst3::IPluginFactory* Vst3PluginFactory(const char* className) {
  if (gFactory) {
    gFactory->AddReference();
    return gFactory;
  }
  if (!(gFilled & 1)) {
    FillVst3FactoryInfo(&gFactoryInfo);
    gFilled |= 1;
  }
  if (!(gFilled & 2)) {
    // The product's id and version are its own: one instance, made and gone, tells them.
    IFxBase* probe = CreatePlugin(nullptr);
    // Bit 2 of gFilled stays clear here, so the next call tries again.
    if (!probe) return nullptr;
    char version[32];
    // The version is packed as major, minor and patch with eight bits for each of the lower two:
    // 0x010203 gives "1.2.3".
    std::snprintf(version, sizeof version, "%d.%d.%d", probe->version >> 16, (probe->version >> 8) & 0xFF,
                  probe->version & 0xFF);
    // The id and version are read from the probe, so this has to come before DestroyPlugin.
    FillVst3ClassInfo(&gClassInfo, Vst3ClassId(probe->uniqueId), className, version);
    DestroyPlugin(probe);
    gFilled |= 2;
  }
  auto* factory = new (std::nothrow) ModuleFactory(gFactoryInfo);
  if (!factory) return nullptr;
  factory->registerClass(gClassInfo, CreateVst3Instance);
  // Stored only once the class is registered, and without a reference of its own: the factory's
  // first reference belongs to the caller.
  gFactory = factory;
  return factory;
}

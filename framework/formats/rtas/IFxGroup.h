#pragma once
// The process group of an RTAS build: who makes the plug-in, one real-time effect type per
// channel-layout pair, and the view class of the editor.
#include "framework/formats/rtas/RtasConfiguration.h"
#include "platform/rtas/ProcessGroup.h"

// The library's category bit of a category text; 8192 for any text not in the table.
int32_t RtasCategoryValue(const char* category) noexcept;
// The stem-format code of a channel count; -1 outside 1..8.
int32_t RtasStemFormat(int channels) noexcept;

class IFxGroup : public rtas::CEffectGroup {
 public:
  // The build's configuration unless another is given.
  explicit IFxGroup(const RtasConfiguration& config = RtasProductConfiguration());
  rtas::ComponentResult Initialize() override;
  void AddEffectType(rtas::CEffectTypeRTAS* type);

 protected:
  void CreateEffectTypes() override;

 private:
  const RtasConfiguration& mConfig;
};

// The create procedure of every real-time type.
rtas::CProcess* CreateRtasProcess();

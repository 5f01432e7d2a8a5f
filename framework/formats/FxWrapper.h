#pragma once
// IFxWrapper: the format wrapper a product class derives from, chosen by the build's format
// definition (add_fx_product in cmake/FxProduct.cmake sets exactly one QF_FORMAT_<F>).
//
// Every wrapper has this constructor, and a product calls nothing else:
//
//   IFxWrapper(void* hostContext, int numParameters, const char* channelLayouts, int numPresets,
//              const char* effectName, const char* productName, const char* makerName,
//              int32_t version, int32_t uniqueId, int32_t makerId, int latency, bool takesMidi,
//              bool doesChunks, bool isInstrument, const IFxWrapperExtras& extras = {});
//
// hostContext is MakeProductObject's argument, passed on unchanged (the VST2 host callback, the
// AAX instance data, the RTAS process object, the StandaloneInstanceInfo record, or whatever a
// test gives). The values after it are IFxBase's constructor values without the format id, which
// the wrapper adds. IFxWrapperExtras carries what only some formats read: the AAX wrapper's
// host parameter count and its trailing integer, the VST3 side-chain channel count and parameter
// count, the RTAS control count.
//
// The preset count a product passes is the number of program slots the plug-in core makes at
// construction (1 for the products that build their preset list themselves). The number of
// presets the host sees, for VST2 numPrograms, the VST3 "Preset" parameter and program list and
// the RTAS and AAX preset lists, is IFxBase::NumPresets() once the product constructor has run:
// the slots the preset list then holds.
#include "framework/core/IFxWrapperExtras.h"

#if defined(QF_FORMAT_TEST)
#include "framework/core/testing/RecordingWrapper.h"
using IFxWrapper = RecordingWrapper;
#elif defined(QF_FORMAT_VST3)
#include "framework/formats/vst3/IFxVST3.h"
using IFxWrapper = IFxVST3;
#elif defined(QF_FORMAT_RTAS)
#include "framework/formats/rtas/IFxRTAS.h"
using IFxWrapper = IFxRTAS;
#elif defined(QF_FORMAT_APP)
#include "framework/formats/standalone/IFxStandalone.h"
using IFxWrapper = IFxStandalone;
#elif defined(QF_FORMAT_AAX)
#include "framework/formats/aax/IFxAAX.h"
using IFxWrapper = IFxAAX;
#elif defined(QF_FORMAT_VST2)
#include "framework/formats/vst2/IFxVST.h"
using IFxWrapper = IFxVST;
#else
#error "No wrapper for this build: define one QF_FORMAT_<F> (add_fx_product does)."
#endif

#pragma once
// The basic values of our AAX layer: result codes, four-character codes, stem formats, the
// property ids and MIDI node kinds of a component description, the fields of the render
// context and the notifications. Plug-in and host side are built from the same headers.
#include <cstdint>

namespace platform {

using AAX_Result = int32_t;
using AAX_CTypeID = uint32_t;  // a four-character code: the first character in the top byte
using AAX_CParamID = const char*;

inline constexpr AAX_Result kAAX_Success = 0;
inline constexpr AAX_Result kAAX_ErrorInvalidParameterId = -20001;
inline constexpr AAX_Result kAAX_ErrorInvalidString = -20002;  // a text no display delegate reads
inline constexpr AAX_Result kAAX_ErrorNullObject = -20004;
inline constexpr AAX_Result kAAX_ErrorInvalidChunkIndex = -20006;
inline constexpr AAX_Result kAAX_ErrorInvalidChunkId = -20007;
inline constexpr AAX_Result kAAX_ErrorIncorrectChunkSize = -20008;
inline constexpr AAX_Result kAAX_ErrorNotInitialized = -20011;

constexpr AAX_CTypeID AAX_FourChar(const char (&code)[5]) noexcept {
  return (static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(code[3]));
}
inline constexpr AAX_CTypeID kAAX_NoId = AAX_FourChar("none");

// Stem formats: channel count in the low 16 bits, layout in the high 16 bits.
using AAX_EStemFormat = int32_t;
inline constexpr AAX_EStemFormat kAAX_StemMono = 0x00000001;
inline constexpr AAX_EStemFormat kAAX_StemStereo = 0x00010002;
inline constexpr AAX_EStemFormat kAAX_StemLCR = 0x00020003;
inline constexpr AAX_EStemFormat kAAX_StemQuad = 0x00040004;
inline constexpr AAX_EStemFormat kAAX_Stem5_0 = 0x00050005;
inline constexpr AAX_EStemFormat kAAX_Stem5_1 = 0x00060006;
inline constexpr AAX_EStemFormat kAAX_Stem6_1 = 0x00080007;
inline constexpr AAX_EStemFormat kAAX_Stem7_1 = 0x000C0008;
inline constexpr AAX_EStemFormat kAAX_StemNone = static_cast<AAX_EStemFormat>(0xFF9C0000u);
constexpr int AAX_StemChannelCount(AAX_EStemFormat stem) noexcept { return stem & 0xFFFF; }

// Component properties.
enum AAX_EProperty : int32_t {
  kAAX_PropertyManufacturerId = 11,
  kAAX_PropertyProductId = 12,
  kAAX_PropertyNativePlugInId = 13,
  kAAX_PropertyAudioSuitePlugInId = 14,
  kAAX_PropertyInputStemFormat = 51,
  kAAX_PropertyOutputStemFormat = 52,
  kAAX_PropertyLatencyContribution = 56,
  kAAX_PropertyCanBypass = 60,
  kAAX_PropertySupportsSideChainInput = 116,
  kAAX_PropertyUsesHostGeneratedGui = 151,
};

// Kinds of MIDI node a component asks the host for.
enum AAX_EMIDINodeType : int32_t {
  kAAX_MIDINodeLocalInput = 0,
  kAAX_MIDINodeGlobal = 2,
  kAAX_MIDINodeTransport = 3,
};

// Procedures an effect registers: the two create procedures.
enum AAX_EProcId : int32_t { kAAX_ProcEffectParameters = 0, kAAX_ProcEffectGUI = 1 };

// Parameter kinds as the host shows them.
enum AAX_EParameterType : int32_t { kAAX_ParameterDiscrete = 0, kAAX_ParameterContinuous = 1 };

// Notifications: offline rendering begins and ends.
inline constexpr AAX_CTypeID kAAX_NotificationOfflineStart = AAX_FourChar("AXof");
inline constexpr AAX_CTypeID kAAX_NotificationOfflineEnd = AAX_FourChar("AXox");

// The id text the kit gives its master bypass parameter.
inline constexpr const char* kAAX_MasterBypassId = "MasterBypassID";

// A size or position of a view: vertical first.
struct AAX_Point {
  float vert = 0.0f;
  float horz = 0.0f;
};

}  // namespace platform

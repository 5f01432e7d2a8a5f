/*
 * Holds compile-time constants only, so it can be included anywhere; the numbers identify windows,
 * commands and controls and must stay distinct within the dialog or menu that uses them.
 */
#pragma once
// Identifiers of the standalone program's windows, menu commands and Preferences controls.
namespace standalone {

inline constexpr int kMainDialog = 40001;
inline constexpr int kPreferencesDialog = 40002;
inline constexpr int kMainMenu = 40004;
inline constexpr int kCommandAbout = 40005;
inline constexpr int kCommandPreferences = 40006;
inline constexpr int kCommandQuit = 40007;

// The same values as IDOK and IDCANCEL on Windows, apart from the range starting at 40001.
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kDriverList = 40008;
inline constexpr int kInputDeviceList = 40009;
inline constexpr int kOutputDeviceList = 40010;
inline constexpr int kIoVectorList = 40011;
inline constexpr int kSignalVectorList = 40012;
inline constexpr int kSampleRateList = 40013;
inline constexpr int kInput1List = 40014;
inline constexpr int kInput2List = 40015;
// The second output list has the lower number, unlike the inputs, so an identifier cannot be
// computed from a channel's position.
inline constexpr int kOutput2List = 40016;
inline constexpr int kOutput1List = 40017;
inline constexpr int kMidiInputList = 40018;
inline constexpr int kMidiOutputList = 40019;
inline constexpr int kMidiInputChannelList = 40020;
inline constexpr int kMidiOutputChannelList = 40021;
inline constexpr int kDriverConfig = 40022;
inline constexpr int kMonoInput = 40023;
inline constexpr int kApply = 40024;

inline constexpr const char* kErrorStartAudio = "Error Start Audio Stream";
inline constexpr const char* kMakerName = "Quenfield";

}  // namespace standalone

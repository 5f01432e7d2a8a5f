/*
 * Turns the arguments of qf-render into either a listing of one plug-in or one offline render, and
 * the outcome into an exit status. ParseCommand fills a Command, Run carries it out, and a failure
 * travels back as text in *error for RunRenderCommand to print. Run checks what it can before it
 * creates the output: input header, plug-in, output type, channels, set-up and settings come
 * first. The samples then go from the reader through a loudness measurement into the plug-in, and
 * through a second measurement into the writer, whose Commit comes last.
 */
#include "app/render/RenderCommand.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/render/Loudness.h"
#include "app/render/MeasuredStream.h"
#include "app/render/PluginFile.h"
#include "app/render/PluginSettings.h"
#include "app/render/Renderer.h"
#include "app/render/SoundFile.h"
#include "app/render/SoundFileReader.h"
#include "app/render/SoundFileWriter.h"
#include "platform/graphics/WindowSystem.h"

namespace render {

namespace {

constexpr const char* kUsage =
    "usage: qf-render PLUGIN IN OUT [--block N] [--double] [--param NAME=VALUE]... [--preset FILE]\n"
    "                 [--program N] [--side-chain FILE] [--editor-png FILE]\n"
    "       qf-render PLUGIN --list\n";
constexpr int kMaxBlock = 65536;
constexpr double kListRate = 48000.0;
// The rates a render takes: those plug-in hosts set plug-ins up at.
constexpr double kLowestRate = 8000.0, kHighestRate = 768000.0;
// A render shorter than this finishes before a progress bar would say anything.
constexpr double kProgressSeconds = 5.0;

// An empty string means the option was not given, so an option passed with an empty text acts as
// if it were absent. The parameters keep their order on the command line.
struct Command {
  std::string plugin, in, out, sideChain, preset, program, editorPng;
  std::vector<std::string> parameters;
  RenderOptions options;
  bool list = false;
};

// False with *error for a malformed command line.
bool ParseCommand(const std::vector<std::string>& args, Command* command, std::string* error) {
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the option's value, so the loop does not parse that value as an argument of its
    // own: in "--preset --list" the preset is the text "--list". The reference a still names the
    // option after i has moved.
    auto value = [&](std::string* to) {
      if (i + 1 >= args.size()) {
        *error = a + " needs a value";
        return false;
      }
      *to = args[++i];
      return true;
    };
    std::string text;
    if (a == "--list")
      command->list = true;
    else if (a == "--double")
      command->options.doublePrecision = true;
    else if (a == "--block") {
      if (!value(&text)) return false;
      char* end = nullptr;
      const long n = std::strtol(text.c_str(), &end, 10);
      // strtol stops at the first character that is not part of a number, so "512x" leaves *end at
      // 'x' and is refused. A number too large for a long comes back as LONG_MAX and fails the
      // upper bound, which also keeps the cast to int below exact.
      if (text.empty() || *end || n < 1 || n > kMaxBlock) {
        *error = "--block " + text + ": give a block size from 1 to " + std::to_string(kMaxBlock);
        return false;
      }
      command->options.blockFrames = static_cast<int>(n);
    } else if (a == "--param") {
      if (!value(&text)) return false;
      command->parameters.push_back(text);
    } else if (a == "--preset") {
      if (!value(&command->preset)) return false;
    } else if (a == "--program") {
      if (!value(&command->program)) return false;
    } else if (a == "--side-chain") {
      if (!value(&command->sideChain)) return false;
    } else if (a == "--editor-png") {
      if (!value(&command->editorPng)) return false;
    } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
      *error = "unknown option " + a;
      return false;
    } else {
      // Only two leading dashes make an option; "-take.wav" counts as a file name.
      positional.push_back(a);
    }
  }
  // Counted after the loop, so --list may stand before or after the plug-in's path.
  const size_t wanted = command->list ? 1 : 3;
  if (positional.size() != wanted) {
    *error = command->list ? "--list takes the plug-in file only" : "give PLUGIN, IN and OUT";
    return false;
  }
  command->plugin = positional[0];
  if (!command->list) {
    command->in = positional[1];
    command->out = positional[2];
  }
  return true;
}

// The duration follows from the frames: 96000 at 48000 Hz read "2.00 s". The rate must not be
// zero.
std::string Describe(double sampleRate, int channels, long frames) {
  char text[96];
  std::snprintf(text, sizeof text, "%.0f Hz, %d channel%s, %.2f s", sampleRate, channels, channels == 1 ? "" : "s",
                frames / sampleRate);
  return text;
}

// The first input bus that is not a side chain; 0 without one, which no sound file matches, as the
// reader refuses files without channels.
int MainInputChannels(const hosting::HostedPlugin& plugin) {
  for (const hosting::BusInfo& bus : plugin.InputBuses())
    if (!bus.sideChain) return bus.channels;
  return 0;
}

// The sum over the side-chain buses, since one file feeds them all: two stereo buses ask for a
// file of four channels.
int SideChainChannels(const hosting::HostedPlugin& plugin) {
  int channels = 0;
  for (const hosting::BusInfo& bus : plugin.InputBuses())
    if (bus.sideChain) channels += bus.channels;
  return channels;
}

// One message stands for an editor that does not open and for an image that is not saved. An
// editor that did open is closed either way.
bool SaveEditor(hosting::HostedPlugin& plugin, const std::string& path, std::string* error) {
  bool ok = plugin.OpenEditor();
  if (ok) {
    // A second of the editor's clock: a few frames even at the low rate editors draw at while
    // the host renders offline, so that what it draws on its timer is drawn.
    for (int i = 0; i < 50; ++i) platform::AdvanceClock(20);
    ok = plugin.SaveEditorPng(path);
    plugin.CloseEditor();
  }
  if (!ok) *error = path + ": the plug-in's editor cannot be saved as a PNG";
  return ok;
}

// On the command's error stream, so that standard output keeps only the report.
class ProgressBar {
 public:
  explicit ProgressBar(std::ostream& to) : mTo(to) {}
  void Show(long done, long total) {
    // The division rounds down, so 999 of 1000 frames show 99% and 100% waits for the last frame.
    // A total of zero counts as finished.
    const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
    // Blocks come far more often than the percentage changes. Skipping the repeats also keeps a
    // second call at 100% from adding another line end.
    if (percent == mShown) return;
    mShown = percent;
    constexpr int kWidth = 40;
    // At 50% this is 20 of the 40 cells; the other 20 are spaces, so the line keeps its width and
    // the carriage return overwrites all of the previous one.
    const int filled = percent * kWidth / 100;
    char number[8];
    std::snprintf(number, sizeof number, "%3d%%", percent);
    mTo << "\r[" << std::string(static_cast<size_t>(filled), '#') << std::string(static_cast<size_t>(kWidth - filled), ' ')
        << "] " << number;
    if (done >= total) mTo << "\n";
    // Until the bar is full there is no line end, so a buffered stream could hold the text back.
    mTo.flush();
  }

 private:
  std::ostream& mTo;
  int mShown = -1;
};

// False with *error for a rate no host would set a plug-in up at: a header can claim any.
bool IsHostRate(const SoundFileReader& input, const std::string& path, std::string* error) {
  if (input.SampleRate() >= kLowestRate && input.SampleRate() <= kHighestRate) return true;
  char text[160];
  std::snprintf(text, sizeof text, ": a rate of %.0f Hz, outside what a plug-in host offers (%.0f to %.0f Hz)",
                input.SampleRate(), kLowestRate, kHighestRate);
  *error = path + text;
  return false;
}

// Returns the exit status, 0 or 1. The steps depend on each other: set-up comes before the
// settings, the settings before the render, and Commit after all that can still fail.
int Run(const Command& command, std::ostream& out, std::ostream& err, std::string* error, bool progressBar) {
  // The input is checked before any plug-in is loaded.
  SoundFileReader input, sideChain;
  if (!command.list && (!input.Open(command.in, error) || !IsHostRate(input, command.in, error))) return 1;
  auto module = LoadPluginFile(command.plugin, error);
  if (!module) return 1;
  // Declared after module and therefore destroyed before it; keep this order, as the instance
  // comes from the module.
  std::unique_ptr<hosting::HostedPlugin> plugin = module->CreateInstance();
  if (!plugin) {
    *error = command.plugin + ": the plug-in does not load (no instance)";
    return 1;
  }
  if (command.list) {
    // Many plug-ins know their latency only once set up and started: the list gives the one a
    // render at 48 kHz would compensate.
    if (PrepareForRender(*plugin, kListRate, command.options) && plugin->SetActive(true)) plugin->SetActive(false);
    // Written even when the set-up above was refused; the status is still 0.
    out << DescribePlugin(*plugin);
    return 0;
  }

  // Only the extension is tested here; the writer gets the path and the input's format again when
  // it opens.
  if (!FormatForPath(command.out, input.Format())) {
    *error = command.out + ": unknown sound file type (use .wav, .aiff or .flac)";
    return 1;
  }
  const int mainIn = MainInputChannels(*plugin);
  // Channels are neither mixed nor duplicated: a mono file into a plug-in with a stereo main input
  // is refused.
  if (input.NumChannels() != mainIn) {
    *error = command.in + ": " + std::to_string(input.NumChannels()) +
             (input.NumChannels() == 1 ? " channel" : " channels") + ", but " + plugin->Name() + " takes " +
             std::to_string(mainIn) + " on its main input";
    return 1;
  }
  if (!command.sideChain.empty()) {
    if (!sideChain.Open(command.sideChain, error)) return 1;
    const int wanted = SideChainChannels(*plugin);
    if (wanted == 0) {
      *error = plugin->Name() + " has no side-chain input";
      return 1;
    }
    // Both files are read frame for frame without resampling, so a 44100 Hz side chain cannot
    // accompany a 48000 Hz input. Their lengths may differ: the renderer feeds silence after a
    // short side chain and stops reading a long one when the render ends.
    if (sideChain.NumChannels() != wanted || sideChain.SampleRate() != input.SampleRate()) {
      *error = command.sideChain + ": the side chain takes " + std::to_string(wanted) + " channels at " +
               std::to_string(static_cast<int>(input.SampleRate())) + " Hz";
      return 1;
    }
  }
  if (!PrepareForRender(*plugin, input.SampleRate(), command.options)) {
    *error = plugin->Name() + " does not process " + std::to_string(static_cast<int>(input.SampleRate())) + " Hz in " +
             (command.options.doublePrecision ? "64" : "32") + "-bit blocks of " +
             std::to_string(command.options.blockFrames);
    return 1;
  }
  // Program, preset, then single parameters, whatever their order on the command line: a --param
  // is set last and so applies on top of the other two. Of two settings for the same name the
  // later one counts.
  if (!command.program.empty() && !ApplyProgram(*plugin, command.program, error)) return 1;
  if (!command.preset.empty() && !ApplyPresetFile(*plugin, command.preset, error)) return 1;
  // One index for each --param, filled in by ApplyParameterSetting. A failed setting ends the run,
  // so its index is not used.
  std::vector<int> changed;
  for (const std::string& setting : command.parameters)
    if (!ApplyParameterSetting(*plugin, setting, error, &changed.emplace_back())) return 1;

  out << plugin->Name() << " by " << plugin->Vendor() << "\n";
  if (!command.program.empty())
    out << "  program " << command.program << " \"" << plugin->ProgramName(std::atoi(command.program.c_str()))
        << "\"\n";
  if (!command.preset.empty()) out << "  preset  " << command.preset << "\n";
  const auto parameters = plugin->Parameters();
  // The values are read back once everything is set, so a parameter given twice is listed twice
  // with the same final value.
  for (const int index : changed)
    out << "  " << parameters[static_cast<size_t>(index)].name << " = "
        << plugin->ParameterText(index, plugin->GetParameter(index)) << "\n";

  // The file is written while it renders, under a temporary name until it is complete; the
  // loudness of input and output is measured from the blocks on their way.
  const int outputChannels = plugin->OutputBuses().empty() ? 0 : plugin->OutputBuses().front().channels;
  SoundFileWriter writer;
  if (!writer.Open(command.out, input.SampleRate(), outputChannels, input.Format(), error)) return 1;
  LoudnessMeasurement inputLoudness(input.SampleRate(), input.NumChannels());
  LoudnessMeasurement outputLoudness(input.SampleRate(), outputChannels);
  MeasuredSource measuredInput(input, inputLoudness);
  MeasuredSink measuredOutput(writer, outputLoudness);
  ProgressBar bar(err);
  RenderProgress progress;
  // At 48000 Hz the bar needs more than 240000 expected frames. Otherwise progress stays empty,
  // which the renderer tests before calling it.
  if (progressBar && input.ExpectedFrames() > kProgressSeconds * input.SampleRate())
    progress = [&bar](long done, long total) { bar.Show(done, total); };
  long outputFrames = 0;
  // If the writer has a reason of its own, that replaces the renderer's general message about the
  // output.
  if (!Render(*plugin, measuredInput, command.sideChain.empty() ? nullptr : &sideChain, command.options,
              measuredOutput, error, progress, &outputFrames)) {
    *error = writer.Failure().empty() ? plugin->Name() + ": " + *error : writer.Failure();
    return 1;
  }
  // Comes after the render, so the picture shows the editor as the audio left it, and before
  // Commit, so a failed picture ends the run with the output uncommitted.
  if (!command.editorPng.empty() && !SaveEditor(*plugin, command.editorPng, error)) return 1;
  if (!writer.Commit(error)) return 1;

  // FramesRead counts what was really read, which may differ from the length the header promised.
  out << "  in   " << command.in << ": " << Describe(input.SampleRate(), input.NumChannels(), input.FramesRead()) << "\n";
  out << "       " << FormatLoudness(inputLoudness.Figures()) << "\n";
  out << "  out  " << command.out << ": " << Describe(input.SampleRate(), outputChannels, outputFrames)
      << ", blocks of " << command.options.blockFrames << ", " << (command.options.doublePrecision ? "64" : "32")
      << "-bit, latency " << plugin->LatencySamples() << " samples compensated\n";
  out << "       " << FormatLoudness(outputLoudness.Figures()) << "\n";
  if (!command.editorPng.empty()) out << "  editor  " << command.editorPng << "\n";
  return 0;
}

}  // namespace

// A malformed command line prints the usage after its message and returns 2; a failed run prints
// its message alone.
int RunRenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool progressBar) {
  Command command;
  std::string error;
  if (!ParseCommand(args, &command, &error)) {
    err << "qf-render: " << error << "\n" << kUsage;
    return 2;
  }
  const int status = Run(command, out, err, &error, progressBar);
  if (status != 0) err << "qf-render: " << error << "\n";
  return status;
}

}  // namespace render

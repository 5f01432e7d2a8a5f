# The sources a unity batch (QF_UNITY) leaves out and compiles on their own: some select their
# instructions with pragmas, one must stay an archive member of its own, the rest give a name of
# their own (a test's rate, a helper) to something another source of their target names too.
# Paths from the top of the tree; a source belongs to the folder up from it that declares its
# targets.
set(qf_unity_apart
  # instruction pragmas
  framework/core/SampleConversion.cpp
  framework/core/SampleConversionWide.cpp
  framework/core/SampleConversionWide512.cpp
  framework/dsp/CBiquadWide.cpp
  framework/dsp/CBiquadWide512.cpp
  products/Stalvik/dsp/CSineSaturatorWide.cpp
  # an archive member of its own, which only programs with a product pull in
  framework/core/ProductFactory.cpp
  # names shared with another source of the target
  app/render/Renderer.cpp
  bench/dsp_eq/FractionalResamplerBench.cpp
  bench/dsp_eq/OversamplingChainBench.cpp
  bench/halvora/HalvoraEditorBench.cpp
  bench/tesquel/TesquelEditorBench.cpp
  dsp/channelstrip/tests/ColourTests.cpp
  dsp/channelstrip/tests/CrossoverBankTests.cpp
  dsp/channelstrip/tests/MeterTests.cpp
  dsp/channelstrip/tests/StripLimiterTests.cpp
  dsp/eq/tests/LiteLoudnessMatcherTests.cpp
  dsp/eq/tests/OversamplingChainTests.cpp
  dsp/loudness/SlidingPeakMaximum.cpp
  framework/core/tests/ContainerTests.cpp
  framework/core/tests/HeapStringTests.cpp
  framework/core/tests/PresetManagerTests.cpp
  framework/core/tests/ProgramSlotTests.cpp
  framework/core/tests/SectionedStateChunkTests.cpp
  framework/core/tests/StateChunkTests.cpp
  framework/dsp/tests/CEqBandFilterTests.cpp
  framework/dsp/tests/CLevelMeterTests.cpp
  framework/dsp/tests/CMFFT1Tests.cpp
  framework/dsp/tests/CResonantBandPassTests.cpp
  framework/dsp/tests/CSpectrumAnalyserTests.cpp
  framework/dsp/tests/FirKernelDesignerTests.cpp
  framework/graphics/tests/FaderTests.cpp
  framework/graphics/tests/FileSelectorColourTests.cpp
  framework/graphics/tests/FurtherControlTests.cpp
  framework/graphics/tests/KnobBaseTests.cpp
  framework/graphics/tests/KnobTextTests.cpp
  framework/graphics/tests/VectorMenuTests.cpp
  framework/graphics/tests/VectorShapeTests.cpp
  products/Brivant/BrivantMeters.cpp
  products/Cavrel/tests/CavrelGestureTests.cpp
  products/Corvith/controls/IScope2.cpp
  products/Fennick/tests/FennickProcessTests.cpp
  products/Halvora/HalvoraCommands.cpp
  products/Halvora/HalvoraDisplay.cpp
  products/Halvora/HalvoraEditor.cpp
  products/Halvora/HalvoraExports.cpp
  products/Halvora/HalvoraFiles.cpp
  products/Halvora/HalvoraReadouts.cpp
  products/Halvora/tests/HalvoraCommandTests.cpp
  products/Halvora/tests/HalvoraEditorTests.cpp
  products/Halvora/tests/HalvoraExportTests.cpp
  products/Kestrow/tests/KestrowLoudnessTests.cpp
  products/Kestrow/tests/KestrowProcessTests.cpp
  products/Lurasol/match/tests/MatchEngineTests.cpp
  products/Morvane/tests/MorvanePresetTests.cpp
  products/Pellinor/tests/PellinorPresetTests.cpp
  products/Pellinor/tests/PellinorStateTests.cpp
  products/Tesquel/engine/tests/EngineEdgeTests.cpp
  products/Vardune/VarduneDisplayData.cpp
  tools/art/ArtIcons.cpp
)
# A tree leaves some folders out (the 32-bit tree has no programs, benchmarks or tools).
function(qf_folders_of_build folder out)
  set(all ${${out}} ${folder})
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    qf_folders_of_build(${subfolder} all)
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()
qf_folders_of_build(${PROJECT_SOURCE_DIR} qf_build_folders)
foreach(source IN LISTS qf_unity_apart)
  get_filename_component(folder ${PROJECT_SOURCE_DIR}/${source} DIRECTORY)
  while(NOT EXISTS ${folder}/CMakeLists.txt OR folder MATCHES "/tests$")
    get_filename_component(folder ${folder} DIRECTORY)
  endwhile()
  if(folder IN_LIST qf_build_folders)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/${source} DIRECTORY ${folder} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endforeach()
# The standalone shell's parts, which its tests and benchmark take one by one from its archive.
if(TARGET app_standalone)
  set_property(TARGET app_standalone PROPERTY UNITY_BUILD OFF)
endif()

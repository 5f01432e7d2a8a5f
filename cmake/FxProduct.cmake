# add_fx_product(<Name> SOURCES <files> FORMATS <VST3 VST2 AAX RTAS APP ...> [X86_ONLY <formats>]
#                [MONO <MonoName> [MONO_FORMATS <formats>]] DEPS <targets>
#                [ART <table> IMAGES <id>=<name.png> ...] [RESOURCES <id>=<file> ...])
#
# Declares a product once and makes its builds from the same sources:
# - <Name>_<F> for each format F whose wrapper folder defines qf_fx_format_<f> (f in lower case):
#   a MODULE library (an executable for APP) compiled with QF_FORMAT_<F>, linked with DEPS and
#   carrying the art and resources; then qf_fx_format_<f>(<target> <Name>) links the wrapper and
#   sets the file's name, layout and exported entry points. A format without a wrapper is skipped
#   with one line. For APP, <Name>_APP_objects holds the program's objects: a test that runs the
#   program in its own process links it, QF_FORMAT_APP and the shell with it.
# - X86_ONLY names formats of FORMATS that the product ships for 32-bit x86 alone (Tesquel's
#   VST3): the 64-bit tree makes no file of them, the 32-bit tree makes them as any other.
# - <MonoName>_<F> likewise with QF_MONO=1 when MONO is given, for MONO_FORMATS (default: FORMATS).
# - <Name>_testing (and <MonoName>_testing): the product on the recording test wrapper
#   (QF_FORMAT_TEST) for the product's tests, with its art and resources; link it like a library.
# The art table's images are drawn once into the build tree and embedded into every build.
function(add_fx_product name)
  cmake_parse_arguments(P "" "MONO;ART" "SOURCES;FORMATS;X86_ONLY;MONO_FORMATS;DEPS;IMAGES;RESOURCES" ${ARGN})
  list(TRANSFORM P_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")

  set(files ${P_RESOURCES})
  if(P_ART)
    add_custom_target(${name}_art)
    qf_art_images(${name}_art art TABLE ${P_ART} IMAGES ${P_IMAGES})
    list(APPEND files ${art})
  endif()

  set(builds ${name})
  if(P_MONO)
    list(APPEND builds ${P_MONO})
    if(NOT P_MONO_FORMATS)
      set(P_MONO_FORMATS ${P_FORMATS})
    endif()
  endif()

  foreach(build IN LISTS builds)
    set(defines "")
    set(formats ${P_FORMATS})
    if(NOT build STREQUAL name)
      set(defines QF_MONO=1)
      set(formats ${P_MONO_FORMATS})
    endif()

    # The product's objects go to each program that links <build>_testing, not through an archive:
    # the archive would come before the core that calls MakeProductObject, and the linker would
    # drop the resource table, which nothing refers to.
    set(testing ${build}_testing)
    add_library(${testing}_objects OBJECT ${P_SOURCES})
    target_compile_definitions(${testing}_objects PUBLIC QF_FORMAT_TEST ${defines})
    target_link_libraries(${testing}_objects PUBLIC ${P_DEPS} framework_core_testing)
    if(files)
      qf_embed_resources(${testing}_objects FILES ${files})
      if(P_ART)
        add_dependencies(${testing}_objects ${name}_art)
      endif()
    endif()
    add_library(${testing} INTERFACE)
    target_sources(${testing} INTERFACE $<TARGET_OBJECTS:${testing}_objects>)
    target_link_libraries(${testing} INTERFACE ${testing}_objects)

    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      list(FILTER formats INCLUDE REGEX "^(VST3|RTAS)$")  # the x86 deliverables
    elseif(P_X86_ONLY)
      list(REMOVE_ITEM formats ${P_X86_ONLY})
    endif()
    foreach(format IN LISTS formats)
      string(TOLOWER ${format} f)
      if(NOT COMMAND qf_fx_format_${f})
        message(STATUS "${build}: no ${format} wrapper yet, ${build}_${format} skipped")
        continue()
      endif()
      set(target ${build}_${format})
      if(format STREQUAL "APP")
        # The program's objects as a library of their own: a test that runs the program in its own
        # process links them (and gets QF_FORMAT_APP) instead of compiling the product once more.
        add_library(${target}_objects OBJECT ${P_SOURCES})
        target_compile_definitions(${target}_objects PUBLIC QF_FORMAT_APP ${defines})
        target_link_libraries(${target}_objects PUBLIC ${P_DEPS})
        add_executable(${target})
        target_link_libraries(${target} PRIVATE ${target}_objects)
        set_property(TARGET ${target} PROPERTY QF_EMBEDDED_FILES "${files}")
      else()
        add_library(${target} MODULE ${P_SOURCES})
      endif()
      target_compile_definitions(${target} PRIVATE QF_FORMAT_${format} ${defines})
      target_link_libraries(${target} PRIVATE ${P_DEPS})
      if(files)
        qf_embed_resources(${target} FILES ${files})
        if(P_ART)
          add_dependencies(${target} ${name}_art)
        endif()
      endif()
      cmake_language(CALL qf_fx_format_${f} ${target} ${build})
      set_property(GLOBAL APPEND PROPERTY QF_X86_TARGETS ${target})
    endforeach()
  endforeach()
endfunction()

# qf_product_program_test(<Name> SOURCES <files> [DEPS <targets>])
#
# The test program <Name>_app_tests on the product's program build in this process: its objects
# (QF_FORMAT_APP and the shell), its art and resources, and JACK for a server the test starts.
# Declared only where the program and the shell's tests are built; its cases run under
# ThreadSanitizer too (the device's callback thread beside the message loop).
function(qf_product_program_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT TARGET ${name}_APP OR NOT TARGET app_standalone_tests)
    return()
  endif()
  pkg_check_modules(JACK REQUIRED IMPORTED_TARGET jack)
  set(test ${name}_app_tests)
  qf_test(${test} THREADS SOURCES ${T_SOURCES} DEPS ${name}_APP_objects PkgConfig::JACK ${T_DEPS} TIMEOUT 120)
  if(NOT TARGET ${test})
    return()
  endif()
  get_target_property(files ${name}_APP QF_EMBEDDED_FILES)
  if(files)
    qf_embed_resources(${test} FILES ${files})
  endif()
  if(TARGET ${name}_art)
    add_dependencies(${test} ${name}_art)
  endif()
endfunction()

# qf_use_plugin_files(<target> FILES <build>_<FORMAT> ...)
#
# Plug-in files for <target>, targets named <build>_<FORMAT> as add_fx_product names them: each is
# built before <target> and named to its code by QF_<BUILD>_<FORMAT>, the build's name in upper case
# with its words split by "_" (MorvaneMono_VST3: QF_MORVANE_MONO_VST3): the bundle folder where the
# format's build sets QF_<FORMAT>_BUNDLE, else the file. The files may be declared after this call.
function(qf_use_plugin_files target)
  cmake_parse_arguments(U "" "" "FILES" ${ARGN})
  foreach(file IN LISTS U_FILES)
    string(REGEX MATCH "^(.+)_([^_]+)$" parts ${file})
    set(format ${CMAKE_MATCH_2})
    string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" macro ${CMAKE_MATCH_1})
    string(TOUPPER "QF_${macro}_${format}" macro)
    # Looked up when the build is generated, once every folder has declared its targets.
    set(bundle "$<TARGET_PROPERTY:${file},QF_${format}_BUNDLE>")
    target_compile_definitions(${target} PRIVATE ${macro}="$<IF:$<BOOL:${bundle}>,${bundle},$<TARGET_FILE:${file}>>")
    add_dependencies(${target} ${file})
  endforeach()
endfunction()

# qf_bench_of_plugin_files(<name> SOURCES <files> DEPS <targets> FILES <build>_<FORMAT> ...)
#
# A benchmark that times plug-in files (named to it as qf_use_plugin_files names them), made only
# in a tree that builds every one of FILES.
function(qf_bench_of_plugin_files name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS;FILES" ${ARGN})
  foreach(file IN LISTS B_FILES)
    if(NOT TARGET ${file})
      return()
    endif()
  endforeach()
  qf_bench(${name} SOURCES ${B_SOURCES} DEPS ${B_DEPS})
  if(TARGET ${name})
    qf_use_plugin_files(${name} FILES ${B_FILES})
  endif()
endfunction()

# qf_product_file_test(<Name> <KIND> SOURCES <files> DEPS <targets> [FILES <build>_<FORMAT> ...]
#                      [TIMEOUT <seconds>])
#
# The test program <Name>_<kind>_tests (kind in lower case) on plug-in files built by add_fx_product,
# opened through a host side as a host would: FILES, by default <Name>_<KIND>, passed to it by
# qf_use_plugin_files. Declared only where every one of FILES is, so a tree without a format (the
# 32-bit one makes VST3 and RTAS only) has no test of it. A host side runs the editor's threads
# beside the audio, so these run under ThreadSanitizer too (qf_test's THREADS).
function(qf_product_file_test name kind)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;DEPS;FILES" ${ARGN})
  if(NOT T_FILES)
    set(T_FILES ${name}_${kind})
  endif()
  foreach(file IN LISTS T_FILES)
    if(NOT TARGET ${file})
      return()
    endif()
  endforeach()
  string(TOLOWER ${kind} k)
  set(test ${name}_${k}_tests)
  qf_test(${test} THREADS SOURCES ${T_SOURCES} DEPS ${T_DEPS} TIMEOUT ${T_TIMEOUT})  # none given: qf_test's own
  if(TARGET ${test})
    qf_use_plugin_files(${test} FILES ${T_FILES})
  endif()
endfunction()

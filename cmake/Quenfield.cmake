# Functions shared by every folder of the tree.

# Adds each folder matching the patterns that holds a CMakeLists.txt.
function(qf_add_subdirectories)
  foreach(pattern IN LISTS ARGN)
    file(GLOB candidates LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${pattern})
    list(SORT candidates)
    foreach(dir IN LISTS candidates)
      if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
        add_subdirectory(${PROJECT_SOURCE_DIR}/${dir})
      endif()
    endforeach()
  endforeach()
endfunction()

# The application-data folder of a test run (presets, settings, the products' folders): made empty
# before a ctest run's first test and removed after its last, so that no test reads what a
# user or an earlier run left there, or writes into the user's folder. Each test program makes a
# folder of its own inside it (platform/os/testing/TestMain.cpp).
set(QF_TEST_DATA_HOME ${CMAKE_BINARY_DIR}/test-data-home)
function(qf_test_data_home)
  add_test(NAME test_data_home_setup COMMAND sh -c "rm -rf \"$1\" && mkdir \"$1\"" sh ${QF_TEST_DATA_HOME})
  add_test(NAME test_data_home_cleanup COMMAND ${CMAKE_COMMAND} -E rm -rf ${QF_TEST_DATA_HOME})
  set_tests_properties(test_data_home_setup PROPERTIES FIXTURES_SETUP qf_test_data_home)
  set_tests_properties(test_data_home_cleanup PROPERTIES FIXTURES_CLEANUP qf_test_data_home)
endfunction()

# qf_test(<name> [THREADS | THREAD_CASES <filter>] SOURCES <files> DEPS <targets>): a GoogleTest
# executable whose cases CTest runs one by one. THREADS: its cases run threads (an editor's tick
# with audio running, a host's threads, a server's), so they run under ThreadSanitizer as well
# (label threads, built by the target thread_tests). THREAD_CASES: a program whose cases mostly
# run on one thread (DSP against signals) names those that run threads, a GoogleTest filter; only
# they are labelled. The sanitizer has nothing to look for in the others, and they are the slowest
# under it. A plug-in instance made through the factory runs its background tick beside whatever
# the case does: its cases all run threads.
function(qf_test name)
  if(NOT QF_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "THREADS" "TIMEOUT;THREAD_CASES" "SOURCES;DEPS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  if(QF_SANITIZE MATCHES "thread")
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 5")  # the same work, several times slower
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock qf_test_main Threads::Threads)
  # The folder holding the test's data and the fuzz seeds, also when the program is run by hand.
  target_compile_definitions(${name} PRIVATE QF_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  # The tests of the host formats with 32-bit x86 builds also run in the 32-bit tree (label x86,
  # built by the target x86_deliverables).
  set(label "")
  if(name MATCHES "(vst3|rtas)_tests$")
    set(label x86)
    set_property(GLOBAL APPEND PROPERTY QF_X86_TARGETS ${name})
  endif()
  # The discovered cases get their properties as a list split at every ';': hence one variable
  # through each of the two environment properties, and one label a case, x86-threads for a case
  # of both sets (ctest's -L x86 and -L threads match a part of a label). A list of two kept only
  # the first, and the x86 programs' cases never ran under ThreadSanitizer.
  set(thread_label threads)
  if(label)
    set(thread_label ${label}-threads)
  endif()
  set(properties TIMEOUT ${T_TIMEOUT} ENVIRONMENT "QF_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}"
    ENVIRONMENT_MODIFICATION "XDG_DATA_HOME=set:${QF_TEST_DATA_HOME}" FIXTURES_REQUIRED qf_test_data_home)
  if(T_THREADS OR T_THREAD_CASES)
    set_property(GLOBAL APPEND PROPERTY QF_THREAD_TESTS ${name})
  endif()
  if(T_THREAD_CASES)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "${T_THREAD_CASES}"
      PROPERTIES ${properties} LABELS "${thread_label}")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "-${T_THREAD_CASES}"
      PROPERTIES ${properties} LABELS "${label}")
  else()
    if(T_THREADS)
      set(label ${thread_label})
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES ${properties} LABELS "${label}")
  endif()
endfunction()

# qf_bench(<name> SOURCES <files> DEPS <targets>): a Google Benchmark executable; never a test.
function(qf_bench name)
  if(NOT QF_BENCH)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark Threads::Threads)
endfunction()

# qf_fuzzer(<name> SOURCES <files> DEPS <targets> CORPUS <seed folder>): a libFuzzer target.
# Built only in the fuzz configuration; scripts/test runs each for a bounded time on its seeds.
function(qf_fuzzer name)
  if(NOT QF_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_DEPS})
  if(F_CORPUS)
    get_filename_component(F_CORPUS "${F_CORPUS}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  add_dependencies(fuzzers ${name})
  set_property(GLOBAL APPEND PROPERTY QF_FUZZERS "${name}|${F_CORPUS}")
endfunction()

# qf_embed_resources(<target> [TYPE <type>] FILES <id>=<file> ...): compiles the files into
# <target> under their numeric ids, found at run time with platform::FindResource.
# The files may be outputs of custom commands in the same folder. Give the final shared object or
# executable as <target>: a static library would let the linker drop the table.
function(qf_embed_resources target)
  cmake_parse_arguments(R "" "TYPE" "FILES" ${ARGN})
  if(NOT R_TYPE)
    set(R_TYPE PNG)
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${R_TYPE}_resources.cpp)
  set(body "// Generated by qf_embed_resources: do not edit.\n#include \"platform/os/Resources.h\"\n\n")
  set(entries "")
  set(depends "")
  set(index 0)
  string(MAKE_C_IDENTIFIER "${target}_${R_TYPE}" ident)
  foreach(pair IN LISTS R_FILES)
    string(FIND "${pair}" "=" eq)
    string(SUBSTRING "${pair}" 0 ${eq} id)
    math(EXPR from "${eq} + 1")
    string(SUBSTRING "${pair}" ${from} -1 file)
    get_filename_component(file "${file}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND depends ${file})
    string(APPEND body "asm(\".section .rodata\\n.balign 16\\n.globl qf_res_${ident}_${index}\\n.hidden qf_res_${ident}_${index}\\n.globl qf_res_${ident}_${index}_end\\n.hidden qf_res_${ident}_${index}_end\\nqf_res_${ident}_${index}:\\n.incbin \\\"${file}\\\"\\nqf_res_${ident}_${index}_end:\\n.previous\\n\");\n")
    string(APPEND body "extern \"C\" const unsigned char qf_res_${ident}_${index}[];\nextern \"C\" const unsigned char qf_res_${ident}_${index}_end[];\n")
    string(APPEND entries "    {${id}, \"${R_TYPE}\", qf_res_${ident}_${index}, qf_res_${ident}_${index}_end},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  string(APPEND body "\nnamespace {\nconst platform::ResourceEntry kEntries[] = {\n${entries}};\n"
    "const platform::ResourceRegistration kRegistration(platform::ThisModule(), kEntries, sizeof(kEntries) / sizeof(kEntries[0]));\n}\n")
  file(GENERATE OUTPUT ${out} CONTENT "${body}")
  target_sources(${target} PRIVATE ${out})
  # Data only, with names of its own: nothing to share with a batch of sources.
  set_source_files_properties(${out} PROPERTIES OBJECT_DEPENDS "${depends}" SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# qf_calls_host_objects(<target>): the target calls objects a host made, which an outside host (a
# C program) builds without C++ type information; the sanitizer build leaves out the one check
# that reads it, the dynamic type of the object a member is called on (vptr), so such hosts can
# drive the sanitizer build. Every other check stays.
function(qf_calls_host_objects target)
  if(QF_SANITIZE MATCHES "undefined")
    target_compile_options(${target} PRIVATE -fno-sanitize=vptr)
  endif()
endfunction()

# qf_subsystem(<library> [FOLDERS <subfolders>] DEPS <targets> [THREADS | THREAD_CASES <filter>]):
# the static library of the current folder from its *.cpp and those of FOLDERS (a large subsystem
# grouped by kind, still one library), and its test program from tests/*.cpp (THREADS and
# THREAD_CASES: see qf_test). The folder's own CMakeLists adds anything else.
function(qf_subsystem name)
  cmake_parse_arguments(S "THREADS" "THREAD_CASES" "FOLDERS;DEPS;TEST_DEPS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder IN LISTS S_FOLDERS)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${S_DEPS})
  else()  # headers only, so far
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${S_DEPS})
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests)
    set(threads "")
    if(S_THREAD_CASES)
      set(threads THREAD_CASES "${S_THREAD_CASES}")
    elseif(S_THREADS)
      set(threads THREADS)
    endif()
    qf_test(${name}_tests ${threads} SOURCES ${tests} DEPS ${name} ${S_TEST_DEPS})
  endif()
endfunction()

# qf_art_images(<target> <files-var> TABLE <file> IMAGES <id>=<name.png> ...): draws the images of
# the art table (tools/art/ArtImageSpec.h gives its lines) into the build tree with the art
# generator, as a step of building <target>, and sets <files-var> to the "<id>=<path>" pairs to
# embed with qf_embed_resources (one call per target, together with any other files).
function(qf_art_images target files_var)
  cmake_parse_arguments(A "" "TABLE" "IMAGES" ${ARGN})
  get_filename_component(table "${A_TABLE}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_art)
  file(MAKE_DIRECTORY ${dir})
  set(outputs "")
  set(files "")
  foreach(pair IN LISTS A_IMAGES)
    string(FIND "${pair}" "=" eq)
    string(SUBSTRING "${pair}" 0 ${eq} id)
    math(EXPR from "${eq} + 1")
    string(SUBSTRING "${pair}" ${from} -1 name)
    list(APPEND outputs ${dir}/${name})
    list(APPEND files ${id}=${dir}/${name})
  endforeach()
  # One file may serve under several identifiers.
  list(REMOVE_DUPLICATES outputs)
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:qf_art> ${table} ${dir}
    DEPENDS qf_art ${table} VERBATIM)
  target_sources(${target} PRIVATE ${outputs})
  set(${files_var} ${files} PARENT_SCOPE)
endfunction()

include(FxProduct)

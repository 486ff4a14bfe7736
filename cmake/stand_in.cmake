# Stand-in DLLs for the tests under Wine: a DLL of a platform's name, built beside a copy of a program under a
# name of its own, so that a test can have Wine load that DLL native-first for that copy alone (the harness sets
# HKCU\Software\Wine\AppDefaults\<copy>.exe\DllOverrides; see tests/e2e/prefix.h).
#
#   morvalen_stand_in(<copy>
#     PROGRAM <target>            the program copied to stand-ins/<copy>/<copy>.exe
#     DLL <name>                  the DLL stood in for, e.g. opengl32; built as stand-ins/<copy>/<name>.dll
#     [SOURCES <file>...]         hand-written exports, each marked STAND_IN_EXPORT (tests/stand_ins/stand_in.h)
#     [DEFINITIONS <def>...]      compile definitions for the sources
#     [STUBS_FOR <pe file>...]    more files whose imports from the DLL need stubs (the platform's glu32)
#     [FUNCTIONS <name@bytes>...] more stubs, by name and the bytes of their stdcall arguments
#     [RETURNS <name=value>...]   what a stub answers (C expression); 0 for any other
#     [QUIET <name>...]           stubs that note nothing (calls made thousands of times a frame)
#     [END_ON_OTHERS])            every stub notes "unexpected <name>" and ends the process with 70
#
# Every function that PROGRAM (and STUBS_FOR) import from the DLL, and is not written by hand, gets a stub that
# pops its stdcall arguments (their size comes from the MinGW import library lib<name>.a), notes
# "<name> <arg words in hex>" in the file that MORVALEN_STAND_IN_OUT names, and returns its chosen value.
# Call it once per DLL; several DLLs may share a copy. Every stand-in is a dependency of the target stand_ins.

set(MORVALEN_STAND_IN_DIR ${CMAKE_CURRENT_LIST_DIR})
if(NOT TARGET stand_ins)
  add_custom_target(stand_ins)
endif()

function(morvalen_stand_in copy)
  cmake_parse_arguments(SI "END_ON_OTHERS" "PROGRAM;DLL" "SOURCES;DEFINITIONS;STUBS_FOR;FUNCTIONS;RETURNS;QUIET" ${ARGN})
  if(NOT SI_PROGRAM OR NOT SI_DLL)
    message(FATAL_ERROR "morvalen_stand_in(${copy}): PROGRAM and DLL are required")
  endif()
  set(dir ${CMAKE_BINARY_DIR}/stand-ins/${copy})
  set(target stand_in_${copy}_${SI_DLL})
  string(MAKE_C_IDENTIFIER ${target} target)

  find_file(SI_IMPORT_LIB_${SI_DLL} lib${SI_DLL}.a PATHS /usr/i686-w64-mingw32/lib NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH)
  set(import_lib ${SI_IMPORT_LIB_${SI_DLL}})
  if(NOT import_lib)
    set(import_lib "")
  endif()

  set(stubs ${CMAKE_BINARY_DIR}/stand-ins/${target}_stubs.c)
  set(sources_abs "")
  foreach(s IN LISTS SI_SOURCES)
    get_filename_component(a ${s} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
    list(APPEND sources_abs ${a})
  endforeach()
  string(REPLACE ";" "|" sources_arg "${sources_abs}")
  string(REPLACE ";" "|" stubs_for_arg "${SI_STUBS_FOR}")
  string(REPLACE ";" "|" functions_arg "${SI_FUNCTIONS}")
  string(REPLACE ";" "|" returns_arg "${SI_RETURNS}")
  string(REPLACE ";" "|" quiet_arg "${SI_QUIET}")
  add_custom_command(OUTPUT ${stubs}
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DNM=${CMAKE_NM} -DDLL=${SI_DLL}
      -DPROGRAM=$<TARGET_FILE:${SI_PROGRAM}> "-DSTUBS_FOR=${stubs_for_arg}" "-DSOURCES=${sources_arg}"
      "-DFUNCTIONS=${functions_arg}" "-DRETURNS=${returns_arg}" "-DQUIET=${quiet_arg}" -DIMPORT_LIB=${import_lib}
      -DEND_ON_OTHERS=${SI_END_ON_OTHERS} -DOUT=${stubs} -P ${MORVALEN_STAND_IN_DIR}/stand_in_stubs.cmake
    DEPENDS ${SI_PROGRAM} ${sources_abs} ${MORVALEN_STAND_IN_DIR}/stand_in_stubs.cmake VERBATIM)

  add_library(${target} SHARED ${sources_abs} ${stubs} ${CMAKE_SOURCE_DIR}/tests/stand_ins/stand_in.c)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/stand_ins)
  target_compile_definitions(${target} PRIVATE ${SI_DEFINITIONS})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${SI_DLL} PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${dir}
    ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/stand-ins/import-libs/${target})
  target_link_options(${target} PRIVATE -Wl,--kill-at)
  add_dependencies(stand_ins ${target})

  # The program's copy, once per copy name.
  set(copy_target stand_in_${copy}_program)
  string(MAKE_C_IDENTIFIER ${copy_target} copy_target)
  if(NOT TARGET ${copy_target})
    add_custom_target(${copy_target}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${SI_PROGRAM}> ${dir}/${copy}.exe
      DEPENDS ${SI_PROGRAM} VERBATIM)
    add_dependencies(stand_ins ${copy_target})
  endif()
endfunction()

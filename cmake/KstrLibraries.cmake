# The two libraries are built from object libraries, so that the unit tests
# link the very objects that the shared libraries are made of.
#
#   tessary_objects : formula_engine/ and host_services/ sources
#   vandor_objects  : range_query/ sources
#   kstr_frame      : what both share (frame/), linked into both
#   kstr_platform   : platform layer, linked into both
#
# formula_engine/ makes tessary_objects, host_services/ adds to it with
# target_sources(); range_query/ makes vandor_objects.

add_library(kstr_public INTERFACE)
target_include_directories(kstr_public INTERFACE ${PROJECT_SOURCE_DIR}/include)

# kstr_add_objects(<target> <sources>...) makes the object library of one
# deliverable.
function(kstr_add_objects target)
  add_library(${target} OBJECT ${ARGN})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC kstr_public kstr_frame kstr_platform)
  target_compile_definitions(${target} PRIVATE KSTR_BUILDING_LIBRARY)
endfunction()

# kstr_link_shared_library(<target> <objects>) makes the deliverable.
function(kstr_link_shared_library target objects)
  add_library(${target} SHARED)
  target_link_libraries(${target} PRIVATE ${objects} kstr_frame kstr_platform)
  if(WIN32)
    # Undecorated stdcall names: KSTR_AddFormula, not KSTR_AddFormula@12.
    target_link_options(${target} PRIVATE -Wl,--kill-at -Wl,--exclude-all-symbols)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/windows/dll_entry.cpp)
  else()
    target_link_options(${target} PRIVATE -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/exports.map)
    # clang leaves the sanitizer runtime to the executable.
    if(NOT KSTR_FUZZ)
      target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
  endif()
endfunction()

# Generated sources go to generated/<source folder>/ in the build tree, and
# their headers are included by that path, like every other header:
# "range_query/query_grammar.h". Each library that compiles generated
# sources puts KSTR_GENERATED_DIR on its include path.
set(KSTR_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

# kstr_add_grammar(<path>): bison makes <name>.cpp and <name>.h from
# <path>.y, a path below the current folder whose last part is <name>, with
# every warning an error; the outputs go to the grammar's own folder under
# generated/, and the sources are BISON_<name>_OUTPUTS.
macro(kstr_add_grammar path)
  find_package(BISON 3.0 REQUIRED)
  get_filename_component(kstr_grammar_name ${path} NAME)
  get_filename_component(kstr_grammar_folder ${CMAKE_CURRENT_SOURCE_DIR}/${path} DIRECTORY)
  file(RELATIVE_PATH kstr_source_folder ${PROJECT_SOURCE_DIR} ${kstr_grammar_folder})
  file(MAKE_DIRECTORY ${KSTR_GENERATED_DIR}/${kstr_source_folder})
  bison_target(${kstr_grammar_name} ${path}.y ${KSTR_GENERATED_DIR}/${kstr_source_folder}/${kstr_grammar_name}.cpp
    DEFINES_FILE ${KSTR_GENERATED_DIR}/${kstr_source_folder}/${kstr_grammar_name}.h
    COMPILE_FLAGS "-Wall -Werror")
endmacro()

# kstr_add_scanner(<name>): flex makes <name>.cpp from the current folder's
# <name>.l; the source is FLEX_<name>_OUTPUTS.
macro(kstr_add_scanner name)
  find_package(FLEX REQUIRED)
  file(RELATIVE_PATH kstr_source_folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  file(MAKE_DIRECTORY ${KSTR_GENERATED_DIR}/${kstr_source_folder})
  flex_target(${name} ${name}.l ${KSTR_GENERATED_DIR}/${kstr_source_folder}/${name}.cpp)
endmacro()

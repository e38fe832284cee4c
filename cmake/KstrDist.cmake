# What a user deploys, in one directory (KSTR_DIST_DIR): Tessary.dll,
# Vandor.dll and Bramblet.exe stripped, each with its debug information in a
# separate <file>.debug that a gnu debuglink in the stripped file names, and
# the public headers under include/. The stripped files are the very builds
# that the tests run (RelWithDebInfo: optimized, NDEBUG), less their symbols
# and DWARF sections.

set(KSTR_DIST_DIR ${CMAKE_BINARY_DIR}/dist CACHE PATH "Directory of the deployable files")

# kstr_add_dist(<target>...) makes the target dist, built with everything.
function(kstr_add_dist)
  set(outputs)
  foreach(target ${ARGN})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set(name ${target}${CMAKE_EXECUTABLE_SUFFIX})
    else()
      set(name ${target}${CMAKE_SHARED_LIBRARY_SUFFIX})
    endif()
    set(deployed ${KSTR_DIST_DIR}/${name})
    add_custom_command(
      OUTPUT ${deployed} ${deployed}.debug
      COMMAND ${CMAKE_COMMAND} -E make_directory ${KSTR_DIST_DIR}
      COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${deployed}.debug
      COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${name}.debug
              $<TARGET_FILE:${target}> ${deployed}
      DEPENDS ${target}
      WORKING_DIRECTORY ${KSTR_DIST_DIR}
      COMMENT "Deploying ${target} stripped, with its debug information beside it"
      VERBATIM)
    list(APPEND outputs ${deployed})
  endforeach()

  file(GLOB headers ${PROJECT_SOURCE_DIR}/include/*.h)
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    add_custom_command(
      OUTPUT ${KSTR_DIST_DIR}/include/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${header} ${KSTR_DIST_DIR}/include/${name}
      DEPENDS ${header}
      VERBATIM)
    list(APPEND outputs ${KSTR_DIST_DIR}/include/${name})
  endforeach()

  add_custom_target(dist ALL DEPENDS ${outputs})
endfunction()

# Include roots: what a target may include is what it links.
#
# Every library gets its own include root in the build tree: a folder that holds, under the
# name the code includes it by ("app/JsonNode.h"), a one-line header forwarding to the real
# file. A target sees its own root and the roots of what it links, so an include of a layer
# above it ("app/ui/Label.h" or <shell/X.h> in the core) is not found by the compiler.
#
# An include that the compiler finds next to the including file ("../shell/X.h", "ui/X.h")
# passes every include path, so zuvo_check_includes adds a step before each target's compile
# that fails the build when such an include reaches a file outside the target's roots.
#
# ZUVO_SRC is the folder the include names are relative to (src/ of the project).

set(ZUVO_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)
set(ZUVO_CHECK_INCLUDES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CheckIncludes.cmake)

# zuvo_include_root(<target> [HEADERS_OF <other>]): gives <target> a root holding its own
# headers (or those of <other>, for a library built from another target's objects) and makes it
# part of the target's interface.
function(zuvo_include_root target)
  cmake_parse_arguments(R "" "HEADERS_OF" "" ${ARGN})
  if(NOT R_HEADERS_OF)
    set(R_HEADERS_OF ${target})
  endif()
  get_target_property(srcs ${R_HEADERS_OF} SOURCES)
  get_target_property(srcDir ${R_HEADERS_OF} SOURCE_DIR)
  set(root ${ZUVO_INCLUDE_ROOTS}/${target})
  set(wanted)
  foreach(f ${srcs})
    if(NOT f MATCHES "\\.h$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH f BASE_DIRECTORY ${srcDir} NORMALIZE)
    cmake_path(IS_PREFIX ZUVO_SRC ${f} NORMALIZE underSrc)
    if(NOT underSrc)
      continue()
    endif()
    file(RELATIVE_PATH name ${ZUVO_SRC} ${f})
    set(forwarder ${root}/${name})
    get_filename_component(forwarderDir ${forwarder} DIRECTORY)
    # Relative, so that trees checked out in other folders share the compiler cache.
    file(RELATIVE_PATH target_path ${forwarderDir} ${f})
    file(CONFIGURE OUTPUT ${forwarder} CONTENT "#include \"${target_path}\"\n" @ONLY)
    list(APPEND wanted ${forwarder})
  endforeach()
  # A header that was removed or moved to another target leaves this root.
  file(GLOB_RECURSE stale ${root}/*)
  if(wanted)
    list(REMOVE_ITEM stale ${wanted})
  endif()
  if(stale)
    file(REMOVE ${stale})
  endif()
  target_include_directories(${target} PUBLIC ${root})
  set_property(TARGET ${target} PROPERTY ZUVO_INCLUDE_ROOT ${root})
endfunction()

# zuvo_check_includes(<target>...): before each target compiles, its sources' includes that
# the compiler would find next to the including file must name a file in the target's roots.
function(zuvo_check_includes)
  foreach(target ${ARGN})
    get_target_property(srcs ${target} SOURCES)
    get_target_property(srcDir ${target} SOURCE_DIR)
    set(files)
    foreach(f ${srcs})
      if(f MATCHES "\\$<" OR NOT f MATCHES "\\.(h|cpp)$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH f BASE_DIRECTORY ${srcDir} NORMALIZE)
      list(APPEND files ${f})
    endforeach()
    set(dir ${CMAKE_BINARY_DIR}/include-checks)
    set(manifest ${dir}/${target}.cmake)
    file(GENERATE OUTPUT ${manifest} CONTENT
      "set(TARGET ${target})\nset(SRC \"${ZUVO_SRC}\")\nset(FILES \"${files}\")\nset(DIRS \"$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>\")\n")
    add_custom_command(OUTPUT ${dir}/${target}.ok
      COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -DSTAMP=${dir}/${target}.ok
        -P ${ZUVO_CHECK_INCLUDES_SCRIPT}
      DEPENDS ${files} ${manifest} ${ZUVO_CHECK_INCLUDES_SCRIPT}
      COMMENT "Checking the includes of ${target}"
      VERBATIM)
    add_custom_target(${target}_includes DEPENDS ${dir}/${target}.ok)
    add_dependencies(${target} ${target}_includes)
  endforeach()
endfunction()

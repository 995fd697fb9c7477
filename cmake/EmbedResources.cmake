# kf_embed_resources(<target> NAME=file ...): builds a static library <target>
# holding the named files as a resource table (see platform/description/Resources.h).
# The names are what the program looks up; the files are read at build time.
include("${CMAKE_CURRENT_LIST_DIR}/ResourceList.cmake")

function(kf_embed_resources target)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_table.cpp")
  kf_resource_list(names deps ${ARGN})
  set(args)
  foreach(name file IN ZIP_LISTS names deps)
    list(APPEND args "${name}=${file}")
  endforeach()
  add_custom_command(
    OUTPUT "${out}"
    COMMAND kf_embed "${out}" ${args}
    DEPENDS kf_embed ${deps}
    COMMENT "Embedding resources for ${target}"
    VERBATIM)
  add_library(${target} STATIC "${out}")
  target_link_libraries(${target} PUBLIC kf_platform)
endfunction()

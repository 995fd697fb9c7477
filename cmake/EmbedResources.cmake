# kf_embed_resources(<target> NAME=file ...): builds a static library <target>
# holding the named files as a resource table (see platform/description/Resources.h).
# The names are what the program looks up; the files are read at build time.
function(kf_embed_resources target)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_table.cpp")
  set(args)
  set(deps)
  foreach(pair IN LISTS ARGN)
    string(FIND "${pair}" "=" eq)
    string(SUBSTRING "${pair}" 0 ${eq} name)
    math(EXPR after "${eq} + 1")
    string(SUBSTRING "${pair}" ${after} -1 file)
    get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND args "${name}=${file}")
    list(APPEND deps "${file}")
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

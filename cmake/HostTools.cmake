# Build tools for a cross build (the browser): they must run on the host, so
# they are compiled here with the host's C++ compiler, at configure time, and
# offered to the build as imported programs of the same names: kf_embed
# (resources into the program) and kf_artconv (the icon into the site's icons).
find_program(KF_HOST_CXX NAMES c++ g++ clang++ REQUIRED
  DOC "The host's C++ compiler, for the build tools of a cross build")
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/host")

# kf_host_tool(<name> <source>...): compiled once per configure; changing a
# source configures again, and so rebuilds the tool.
function(kf_host_tool name)
  set(sources ${ARGN})
  set(program "${CMAKE_BINARY_DIR}/host/${name}")
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sources})
  execute_process(
    COMMAND "${KF_HOST_CXX}" -std=c++20 -O2 "-I${PROJECT_SOURCE_DIR}/tools/common" ${sources} -o "${program}"
    RESULT_VARIABLE result
    ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Cannot build the host tool ${name} with ${KF_HOST_CXX}:\n${errors}")
  endif()
  add_executable(${name} IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${program}")
endfunction()

kf_host_tool(kf_embed "${PROJECT_SOURCE_DIR}/tools/embed/embed_resources.cpp")
file(GLOB kf_artconv_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/art/converter/*.cpp")
kf_host_tool(kf_artconv ${kf_artconv_sources})

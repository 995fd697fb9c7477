# Build tools for a cross build (the browser): kf_embed must run on the host,
# so it is compiled here with the host's C++ compiler, at configure time, and
# offered to the build as an imported program of the same name.
find_program(KF_HOST_CXX NAMES c++ g++ clang++ REQUIRED
  DOC "The host's C++ compiler, for the build tools of a cross build")
set(kf_embed_source "${PROJECT_SOURCE_DIR}/tools/embed/embed_resources.cpp")
set(kf_embed_program "${CMAKE_BINARY_DIR}/host/kf_embed")
# Changing the tool's source configures again, and so rebuilds the tool.
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${kf_embed_source}")
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/host")
execute_process(
  COMMAND "${KF_HOST_CXX}" -std=c++20 -O2 "${kf_embed_source}" -o "${kf_embed_program}"
  RESULT_VARIABLE kf_embed_result
  ERROR_VARIABLE kf_embed_errors)
if(NOT kf_embed_result EQUAL 0)
  message(FATAL_ERROR "Cannot build the host tool kf_embed with ${KF_HOST_CXX}:\n${kf_embed_errors}")
endif()
add_executable(kf_embed IMPORTED GLOBAL)
set_target_properties(kf_embed PROPERTIES IMPORTED_LOCATION "${kf_embed_program}")

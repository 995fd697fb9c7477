# The Windows program: the portable sources over the Win32 seam, resources
# compiled by windres, everything linked statically (only system DLLs are
# imported). Included by the top-level CMakeLists.txt in place of the Linux
# build, so SDL, fontconfig, FreeType, X11 and GoogleTest are not looked for.
enable_language(RC)
# No link time in the file's header: two builds of one commit are the same
# bytes.
add_link_options(-static $<$<CONFIG:Release>:-s> -Wl,--no-insert-timestamp)
include(cmake/Win32Resources.cmake)

add_subdirectory(platform)
add_subdirectory(form)
add_subdirectory(game)
add_subdirectory(app)  # kf_start_up, the program's WinMain

# kf_windows_program(<target> RESOURCES <library> [OUTPUT_NAME name]
#   [OUTPUT_DIRECTORY dir]): the game with the given resources over the
# Win32 entry.
function(kf_windows_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "RESOURCES;OUTPUT_NAME;OUTPUT_DIRECTORY" "")
  add_executable(${target} WIN32 ${KF_WIN32_ENTRY})
  target_link_libraries(${target} PRIVATE kf_start_up kf_win32 ${arg_RESOURCES})
  if(arg_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME "${arg_OUTPUT_NAME}")
  endif()
  if(arg_OUTPUT_DIRECTORY)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${arg_OUTPUT_DIRECTORY}")
  endif()
endfunction()

# build/windows/Kistenflitz.exe: the title comes from the file's name.
kf_windows_program(Kistenflitz RESOURCES kf_resources)
include(cmake/WindowsPackage.cmake)

if(KF_BUILD_TESTS AND EXISTS "${PROJECT_SOURCE_DIR}/tests/win32/CMakeLists.txt")
  enable_testing()
  add_subdirectory(tests/win32)
endif()

# The Windows program: the portable sources over the Win32 seam, resources
# compiled by windres, everything linked statically (only system DLLs are
# imported). Included by the top-level CMakeLists.txt in place of the Linux
# build, so SDL, fontconfig, FreeType, X11 and GoogleTest are not looked for.
enable_language(RC)
add_link_options(-static $<$<CONFIG:Release>:-s>)
include(cmake/Win32Resources.cmake)

add_subdirectory(platform)
add_subdirectory(form)
add_subdirectory(game)

# The program's own WinMain under another name: for this compiler WinMain is
# always the C function the system calls, and that one is the Win32 entry's.
add_library(kf_winmain STATIC app/WinMain.cpp)
target_include_directories(kf_winmain PRIVATE app)
target_compile_definitions(kf_winmain PRIVATE WinMain=ProgramWinMain)
target_link_libraries(kf_winmain PUBLIC kf_game)
# The command line's options, read as on Linux.
add_library(kf_command_line STATIC app/CommandLine.cpp)
target_include_directories(kf_command_line PUBLIC app)
target_link_libraries(kf_command_line PUBLIC kf_drawing)
# Every program over the Win32 entry reads them.
target_link_libraries(kf_win32 PUBLIC kf_command_line)

# kf_windows_program(<target> RESOURCES <library> [OUTPUT_NAME name]
#   [OUTPUT_DIRECTORY dir]): the game with the given resources over the
# Win32 entry.
function(kf_windows_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "RESOURCES;OUTPUT_NAME;OUTPUT_DIRECTORY" "")
  add_executable(${target} WIN32 ${KF_WIN32_ENTRY})
  target_link_libraries(${target} PRIVATE kf_winmain kf_win32 ${arg_RESOURCES})
  if(arg_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME "${arg_OUTPUT_NAME}")
  endif()
  if(arg_OUTPUT_DIRECTORY)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${arg_OUTPUT_DIRECTORY}")
  endif()
endfunction()

# build/windows/Kistenflitz.exe: the title comes from the file's name.
kf_windows_program(Kistenflitz RESOURCES kf_resources)

if(KF_BUILD_TESTS AND EXISTS "${PROJECT_SOURCE_DIR}/tests/win32/CMakeLists.txt")
  enable_testing()
  add_subdirectory(tests/win32)
endif()

# What a Windows player gets: an installer made by CPack's NSIS generator
# (packaging/windows/NSIS.template.in) and a portable zip, both from the
# install rules below:
#   cmake --preset windows && cmake --build --preset windows --target package
# The installer holds the game and its licence; the zip also a short German
# read-me. Both are the same bytes in every build of one commit
# (cmake/CPackProject.cmake.in).
set(kf_windows_packaging "${PROJECT_SOURCE_DIR}/packaging/windows")

# The licence as the licence page and the folder show it: the copyright
# line and the licence's text from the Debian copyright file, in lines
# that the system's editor ends.
file(STRINGS "${PROJECT_SOURCE_DIR}/packaging/copyright" kf_copyright_lines)
set(kf_licence "Kistenflitz ${PROJECT_VERSION}\n\nCopyright (c) ${kf_copyright}\n\n")
set(kf_in_licence OFF)
foreach(line IN LISTS kf_copyright_lines)
  if(line MATCHES "^License: ")
    # The licence's own paragraph is the one without a Files: above it.
    set(kf_in_licence ${kf_seen_files})
    set(kf_seen_files ON)
  elseif(kf_in_licence AND line MATCHES "^ \\.$")
    string(APPEND kf_licence "\n")
  elseif(kf_in_licence AND line MATCHES "^ (.*)$")
    string(APPEND kf_licence "${CMAKE_MATCH_1}\n")
  elseif(kf_in_licence)
    set(kf_in_licence OFF)
  endif()
endforeach()
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/packaging/LIZENZ.txt" CONTENT "${kf_licence}" @ONLY NEWLINE_STYLE CRLF)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/packaging/copyright" "${kf_windows_packaging}/LIESMICH.txt.in"
  "${kf_windows_packaging}/NSIS.template.in")

# The read-me in UTF-8 with its byte order mark (in the source), which
# tells the system's editor the encoding, and Windows' line ends.
configure_file("${kf_windows_packaging}/LIESMICH.txt.in" "${PROJECT_BINARY_DIR}/packaging/LIESMICH.txt"
  @ONLY NEWLINE_STYLE CRLF)

install(TARGETS Kistenflitz RUNTIME DESTINATION . COMPONENT game)
install(FILES "${PROJECT_BINARY_DIR}/packaging/LIZENZ.txt" DESTINATION . COMPONENT game)
install(FILES "${PROJECT_BINARY_DIR}/packaging/LIESMICH.txt" DESTINATION . COMPONENT portable)

set(CPACK_GENERATOR "NSIS;ZIP")
set(CPACK_PACKAGE_NAME Kistenflitz)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${KF_PUBLISHER}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Kistenflitz)
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_BINARY_DIR}/packaging/LIZENZ.txt")
# The template is the project's own (found on CPack's module path): per user
# without administrator rights, German, 64-bit stubs.
set(CPACK_MODULE_PATH "${kf_windows_packaging}")
set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS "-INPUTCHARSET UTF8")
set(CPACK_KF_NSIS_ICON "${KF_ART_DIR}/weihnachtsmann.ico")
set(CPACK_KF_NSIS_LICENSE "${PROJECT_BINARY_DIR}/packaging/LIZENZ.txt")
set(CPACK_KF_NSIS_VERSION_NUMBERS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
set(CPACK_KF_NSIS_COPYRIGHT "Copyright © ${kf_copyright}")
set(KF_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
configure_file("${PROJECT_SOURCE_DIR}/cmake/CPackProject.cmake.in" "${PROJECT_BINARY_DIR}/CPackProject.cmake" @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/CPackProject.cmake")
include(CPack)

# The Debian package, made by CPack from the install rules:
#   cmake --preset package && cmake --build --preset package -j && cpack --preset package
# Debian's own changelog is added to the package only, not to `cmake --install`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kistenflitz)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Kistenflitz developers")
set(CPACK_PACKAGE_CONTACT "${KF_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catch the jumping gift parcel, a click game for Advent")
set(CPACK_PACKAGE_DESCRIPTION
    "A small click game for the Advent season, with a German user interface.
A gift parcel jumps about a Christmas living room, and you have thirty
seconds to catch it as often as you can. Every catch raises the count,
turns the parcel to another side and leaves a candle where you caught it.
When the time is up, you can start another round or say goodbye.")
set(CPACK_STRIP_FILES ON)
# Folders made by the install keep the usual modes whatever the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Folders given here land below the package's root, not below the prefix.
set(CPACK_INSTALLED_DIRECTORIES "${PROJECT_BINARY_DIR}/packaging/debian-doc;usr/${KF_DOC_DIR}")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE "${KF_DEB_RELEASE}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KF_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KF_HOMEPAGE}")
# The libraries come from dpkg-shlibdeps; the font and fontconfig are looked
# up at run time, which no linker sees.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-comic-neue, fontconfig")

# Time stamps from the last commit, so that two builds are the same bytes.
configure_file("${PROJECT_SOURCE_DIR}/cmake/CPackProject.cmake.in" "${PROJECT_BINARY_DIR}/CPackProject.cmake" @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/CPackProject.cmake")

include(CPack)

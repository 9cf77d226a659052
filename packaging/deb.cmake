# `cpack -G DEB` in the build folder: a Debian package of what `cmake
# --install` puts in place, finished as Debian's own tools would finish it.
include(GNUInstallDirs)
set(CPACK_PACKAGE_NAME photopick)
set(CPACK_PACKAGE_CONTACT "photopick developers <maintainers@photopick.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Picture picker: browse folders as thumbnails, gather pictures")
set(CPACK_PACKAGE_DESCRIPTION
    "Browse the folder tree, list a folder's BMP, JPEG, GIF and PNG pictures\n\
as thumbnails, preview them and gather the ones you want in an\n\
upload list. Drag or copy them into other programs, or have a script read\n\
them back with --print or --print0.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://photopick.org/")
# The libraries it links are found by dpkg-shlibdeps; what it only loads at
# run time is named here: the CJK font for the captions and Qt's window
# system plugins, which Qt itself merely recommends. Without the Wayland
# plugin it still runs on a Wayland desktop, through XWayland.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

# A native package: this tree is its own upstream, so the package's version
# is the project's, and its changelog is the package's only one.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^photopick \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog does not start with version ${PROJECT_VERSION}")
endif()

# The files only the package carries, and its finishing step (stripping,
# compressing), kept out of a plain `cmake --install` by their own component.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
install(CODE "set(PP_DEB_STRIP \"${CMAKE_STRIP}\")
set(PP_DEB_CHANGELOG \"${PROJECT_SOURCE_DIR}/packaging/debian/changelog\")
set(PP_DEB_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
set(PP_DEB_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
set(PP_DEB_DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")"
        COMPONENT debian EXCLUDE_FROM_ALL)
install(SCRIPT ${PROJECT_SOURCE_DIR}/packaging/debian/finish.cmake
        COMPONENT debian EXCLUDE_FROM_ALL)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};photopick;ALL;/"
                                 "${CMAKE_BINARY_DIR};photopick;debian;/")
include(CPack)

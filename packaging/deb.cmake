# `cpack -G DEB` in the build folder: a Debian package of what `cmake
# --install` puts in place.
set(CPACK_PACKAGE_NAME photopick)
set(CPACK_PACKAGE_CONTACT "photopick developers <photopick@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Picture picker: browse folders as thumbnails, gather pictures")
set(CPACK_PACKAGE_DESCRIPTION
    "Browse the folder tree, watch a folder's BMP, JPEG, GIF and PNG pictures\n\
fill a list of thumbnails, preview them and gather the ones you want in an\n\
upload list. Drag or copy them into other programs, or have a script read\n\
them back with --print or --print0.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The libraries it links are found by dpkg-shlibdeps; what it only loads at
# run time is named here: the CJK font for the captions and Qt's window
# system plugins, which Qt itself merely recommends.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, qt6-qpa-plugins")
include(CPack)

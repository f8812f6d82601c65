# `make package` (cpack -G DEB): a Debian package of what Install.cmake installs, below /usr.

set(CPACK_PACKAGE_NAME quorvale)
set(CPACK_PACKAGE_VENDOR "Quorvale developers")
set(CPACK_PACKAGE_CONTACT "Quorvale developers <dev@quorvale.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${QUORVALE_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # quorvale_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The summary above is the first line; this is the long description under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quorvale is a desktop tool for experimenting with face photographs and turning
them into simple cartoons: pixel operations, threshold binarisation and region
growing, a face outline drawn as Bezier curves and filled with skin colour, and
galleries of eyes, eyebrows, mouths and bodies to stamp onto the cartoon.

quorvale-batch runs the same windows from a script, without showing them.")

# The libraries the programs link (the Qt 6 runtime: libqt6core6, libqt6gui6, libqt6widgets6;
# the OpenCV runtime of the assistant's detector: libopencv-core, -imgproc, -objdetect; the C++
# runtime) are added by dpkg-shlibdeps with the package names and versions of the build
# machine's release. What is loaded at run time without being linked is listed here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(QUORVALE_DEB_DEPENDS
  "qt6-qpa-plugins"            # the platform plugins (xcb, wayland, offscreen)
  "qt6-image-formats-plugins"  # further picture readers for the open dialog
  "fonts-noto-cjk"             # the window's captions are Chinese
  "fonts-liberation"           # the window's sans-serif face, which its layout is measured in
  "qt6-translations-l10n"      # the toolkit's own dialog texts in Chinese
)
if(QUORVALE_OPENCV)
  # The trained face, eye and smile cascades the detector reads from their installed folder.
  list(APPEND QUORVALE_DEB_DEPENDS "opencv-data")
endif()
list(JOIN QUORVALE_DEB_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

set(CPACK_GENERATOR DEB)
include(CPack)

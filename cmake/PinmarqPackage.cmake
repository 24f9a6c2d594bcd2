# The Debian package built by `cpack` in the build folder. Its library dependencies are worked out
# by dpkg-shlibdeps from the installed programs, so they follow whatever Qt the build linked.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pinmarq)
set(CPACK_PACKAGE_VENDOR "The Pinmarq developers")
set(CPACK_PACKAGE_CONTACT "The Pinmarq developers <dev@${PINMARQ_HOMEPAGE_HOST}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "TomTom MyDrive favourites to OV2 POI files, POI file editor")
# Lines of the long description stay under 80 columns, as Debian asks.
set(CPACK_PACKAGE_DESCRIPTION
  "Pinmarq reads the favourites of a TomTom MyDrive account-data download and
turns them into OV2 point-of-interest files that a TomTom navigation device
loads. It also opens, compares and edits POI files: OV2, ASC, GPX, CSV, KML
and KMZ.
pinmarq-cli lists and converts the same files on the command line.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://${PINMARQ_HOMEPAGE_HOST}/")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its SVG image plugin at run time, which dpkg-shlibdeps cannot see: SVG device icons need it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt6svg6)
# Qt's own dialog words in German and French; the program runs without them, in English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)

include(CPack)

# The Debian package lumidrax_VERSION_ARCH.deb, made by `cpack -G DEB` in a
# build folder configured with CMAKE_INSTALL_PREFIX=/usr (scripts/package.sh):
# everything cmake --install puts in the prefix, the copyright file and the
# changelog; the dependencies come from the binaries (dpkg-shlibdeps).
set(CPACK_PACKAGE_NAME lumidrax)
set(CPACK_PACKAGE_VENDOR "LUMIDRAX")
set(CPACK_PACKAGE_CONTACT "LUMIDRAX maintainers <maintainers@users.noreply.c-seed-786e150e.example>"
  CACHE STRING "The package's maintainer")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "emulator of the Videoton TV Computer")
set(CPACK_PACKAGE_DESCRIPTION [=[LUMIDRAX emulates the Videoton TV Computer (TVC), the Hungarian 8-bit
home computer built around a Z80 at 3.125 MHz: picture, keyboard, sound,
cassette tape, printer, light pen, and the floppy, serial and SAA1099
sound cards. It opens CAS programs, snapshots, cartridges and floppy
disk images, and carries a Z80 monitor, a disassembler and an assembler.
.
The package holds the emulator LUMIDRAX, its sound companion tonkavu,
its serial companion ORVELserial and the command-line runner
lumidrax-headless, with a self-test firmware that stands in for the
TVC's own ROM images, which are the user's to supply.]=])
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION otherosfs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own catalogues (qtbase_hu.qm): the standard buttons and dialogs in the
# language the windows speak.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# /usr/share/doc/lumidrax: the copyright file and the gzipped changelog.
set(LUMIDRAX_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
add_custom_command(OUTPUT changelog.gz
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/package/changelog > changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/package/changelog)
add_custom_target(package_changelog ALL DEPENDS changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/package/copyright ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${LUMIDRAX_DOC_DIR})

include(CPack)

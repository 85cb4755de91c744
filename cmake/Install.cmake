# Install layout of a Debian game, and the .deb made from it by CPack.
# The binary goes to <prefix>/games, the read-only data to <prefix>/share/games/orlena.
set(ORLENA_INSTALL_DATADIR share/games/orlena)

install(TARGETS orlena RUNTIME DESTINATION games)
# As Debian's own packaging strips them (lintian asks for it): they only name the compiler.
install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
  --remove-section=.note \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/orlena\")")
install(DIRECTORY data/maps data/graphics data/sound data/lang DESTINATION ${ORLENA_INSTALL_DATADIR}
  PATTERN "save.dat" EXCLUDE)
install(FILES dist/orlena.desktop DESTINATION share/applications)
install(FILES dist/org.orlena.orlena.metainfo.xml DESTINATION share/metainfo)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES dist/icons/${size}x${size}/orlena.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# Debian keeps manual pages and changelogs compressed, without timestamps.
foreach(f orlena.6 changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/${f}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/dist/${f} > ${CMAKE_BINARY_DIR}/dist/${f}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/dist/${f})
endforeach()
add_custom_target(distfiles ALL DEPENDS ${CMAKE_BINARY_DIR}/dist/orlena.6.gz
  ${CMAKE_BINARY_DIR}/dist/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/dist/orlena.6.gz DESTINATION share/man/man6)
install(FILES ${CMAKE_BINARY_DIR}/dist/changelog.gz dist/copyright DESTINATION share/doc/orlena)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orlena)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Orlena developers <orlena@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person story told in a castle over five days and nights")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Jeff comes looking for his sister Emily, who has married a rich and
secretive lord. By day Orlena, the lord's new wife, explores the rooms she
was told never to open; by night Jeff follows the traces she leaves behind.

The castle is drawn by a software ray caster, the story is told in typed
text boxes with positional sound, and each day and night begins at a save
point.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libespeak-ng1")  # loaded at run time for read_aloud
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)

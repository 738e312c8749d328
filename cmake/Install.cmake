# Where an installed game keeps its files, and the Debian package CPack makes of them.
set(CP_APP_ID org.quorvel.cornerparty)
set(CP_VERSION ${PROJECT_VERSION})
set(cp_assets_dest ${CMAKE_INSTALL_DATADIR}/cornerparty/assets)

# The executable finds its installed assets relative to itself, so a moved prefix still works.
file(RELATIVE_PATH cp_assets_from_bin ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${cp_assets_dest})
target_compile_definitions(cp_framework PRIVATE CP_ASSETS_FROM_BIN="${cp_assets_from_bin}")

configure_file(${PROJECT_SOURCE_DIR}/packaging/${CP_APP_ID}.metainfo.xml
               ${PROJECT_BINARY_DIR}/packaging/${CP_APP_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/cornerparty.6.in ${PROJECT_BINARY_DIR}/packaging/cornerparty.6 @ONLY)

if(TARGET cornerparty)
  target_compile_definitions(cornerparty PRIVATE CP_VERSION="${PROJECT_VERSION}")
  install(TARGETS cornerparty RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${cp_assets_dest})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${CP_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${CP_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${CP_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_BINARY_DIR}/packaging/cornerparty.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cornerparty)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Quorvel)
set(CPACK_PACKAGE_CONTACT "Quorvel <games@quorvel.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Local party mini-games for two to four players on one screen")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Library dependencies are read off the binary; the rest is what it opens at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
include(CPack)

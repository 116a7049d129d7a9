# The installed program: ozkhost and ozkpro in bin, the host's libraries and the module in a private
# folder of lib, the template in share, a desktop entry that opens DXF drawings, an icon and the
# manual pages; and the Debian package CPack makes of it.

get_property(ozk_shared_libraries GLOBAL PROPERTY OZK_SHARED_LIBRARIES)
# The programs find the host's libraries, and the libraries and the module each other, where they
# are installed, wherever the prefix is.
set_target_properties(ozkhost ozkpro PROPERTIES INSTALL_RPATH "$ORIGIN/${OZK_INSTALLED_LIBS_FROM_BIN}")
set_target_properties(${ozk_shared_libraries} ozkpro_arx PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS ozkhost ozkpro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ${ozk_shared_libraries} LIBRARY DESTINATION ${OZK_INSTALL_PRIVATE_LIBDIR} NAMELINK_SKIP)
install(TARGETS ozkpro_arx LIBRARY DESTINATION ${OZK_INSTALL_PRIVATE_LIBDIR})
install(FILES ${OZK_SUPPORT_DIR}/acad.dwt DESTINATION ${OZK_INSTALL_DATADIR}/support)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/ozkhost.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/ozkhost.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/ozkhost.1 ${CMAKE_SOURCE_DIR}/packaging/ozkpro.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack -G DEB in the build folder: ozkpro_VERSION_ARCH.deb. Its dependencies are the Debian packages
# of the libraries it links, as dpkg-shlibdeps finds them; the host's own libraries are inside it.
set(CPACK_PACKAGE_NAME ozkpro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "OzkPro")
set(CPACK_PACKAGE_CONTACT "OzkPro <ozkpro@ozkpro.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "GOST 2.317-69 axonometric pictures of DXF drawings")
set(CPACK_PACKAGE_DESCRIPTION "OzkPro draws axonometric pictures of DXF drawings by the Russian standard GOST 2.317-69 \
(rectangular isometry and dimetry, three oblique kinds, custom axis angles). ozkhost opens drawings in a window, \
converts them through its dialog and commands and saves them; ozkpro converts many drawings at once.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ozkpro)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
# Russian texts of Qt's own buttons, and the faces the view draws texts with.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-dejavu-core, fonts-dejavu-extra")
set(CPACK_STRIP_FILES ON)
include(CPack)

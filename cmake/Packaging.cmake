# The Debian package (scripts/package): the program and its tools in bin/, the help file in
# share/vuno-kassenbuch/ (where an installed program looks for it), the menu entry, the icon and
# a man page per program. The installed program keeps its data in the user's data directory.
set(KB_PACKAGE vuno-kassenbuch)
# scripts/package builds everything first; installing need not build the tests again.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

install(TARGETS kassenbuch kassenbuch-setup kassenbuch-archive kassenbuch-report RUNTIME DESTINATION bin)
install(FILES ${KB_PROGRAM_DIR}/kasse.hlp DESTINATION share/${KB_PACKAGE})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${KB_PACKAGE}.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${KB_PACKAGE}.svg DESTINATION share/icons/hicolor/scalable/apps)

set(KB_MAN_PAGES kassenbuch kassenbuch-setup kassenbuch-archive kassenbuch-report)
set(KB_MAN_FILES)
foreach(page IN LISTS KB_MAN_PAGES)
  set(compressed ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/man/${page}.1 > ${compressed}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/man/${page}.1
    VERBATIM)
  list(APPEND KB_MAN_FILES ${compressed})
endforeach()
add_custom_target(kb_man_pages ALL DEPENDS ${KB_MAN_FILES})
install(FILES ${KB_MAN_FILES} DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KB_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vuno")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Kassenbuch für kleine Unternehmen")
set(CPACK_PACKAGE_DESCRIPTION
    "Das Kassenbuch einer oder mehrerer Firmen mit Konten, Kontengruppen, Textvorgaben,\ngedrucktem Kassenbuch und Übersichten, Diagrammen, Buchungsexport, DATEV-Export,\nKassenauszählung sowie Datensicherung und Rücksicherung.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vuno Kassenbuch <kassenbuch@vuno.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The platform plugin and the German texts of Qt's own dialogs are loaded at run time, so no
# library dependency names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")
include(CPack)

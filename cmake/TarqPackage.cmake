# Debian packages of the install components:  cd build && cpack -G DEB
# Shared-library dependencies come from dpkg-shlibdeps; dependencies between our own packages are
# written here (tarqfp loads the library by name, the dialogs are loaded by the library).
set(TARQ_DEB_VERSION ${PROJECT_VERSION}-1)
# component|package|section|summary|description, its lines joined by "\n".
set(tarq_deb_packages
  "lib|${TARQ_PACKAGE_LIB}|libs|fiscal printer driver library|The library a point-of-sale application loads: the fiscal printer control\nwith its printer model drivers and data objects, used through a C interface."
  "dialogs|tarqfiscalprinter-dialogs|libs|property page and about box of the fiscal printer control|The Qt dialogs the fiscal printer control shows when an application asks\nfor its property page or about box."
  "dev|${TARQ_PACKAGE_DEV}|libdevel|fiscal printer driver library - development files|Headers of the C interface and its C++ wrapper, pkg-config and CMake\npackage files, documentation and examples."
  "tools|${TARQ_PACKAGE_TOOLS}|utils|fiscal printer client, print service, line hub and virtual printer|tarqfp drives a printer with JSON requests, tarqfpd serves printers over\nHTTP with JSON, tarqcommhub shares serial lines among programs and fpsim\nplays a fiscal printer on a pseudo-terminal. With systemd units and a udev\nrule example."
  "service|tarqfp-service|utils|fiscal printer service and diagnostic program|fpservice, the technicians' program for fiscal printers: queries, commands,\nrecorded sequences and documents, with a Qt window or without a display."
  "python|python3-tarqfp|python|Python interface to the fiscal printer driver library|The package tarqfp drives a fiscal printer from Python through the\nlibrary's C interface.")

set(CPACK_PACKAGE_NAME tarqfiscalprinter)
set(CPACK_PACKAGE_VENDOR "Tarq")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tarq fiscal printer developers <fiscal-printers@tarq.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS OFF)
set(CPACK_COMPONENTS_ALL)

foreach(entry IN LISTS tarq_deb_packages)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 component)
  list(GET entry 1 package)
  list(GET entry 2 section)
  list(GET entry 3 summary)
  list(GET entry 4 description)
  string(TOUPPER ${component} C)
  list(APPEND CPACK_COMPONENTS_ALL ${component})
  set(CPACK_DEBIAN_${C}_PACKAGE_NAME ${package})
  set(CPACK_DEBIAN_${C}_PACKAGE_SECTION ${section})
  set(CPACK_COMPONENT_${C}_DESCRIPTION "${summary}\n${description}")
  # Every Debian package carries its copyright and changelog in its own documentation folder.
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

set(tarq_lib_dep "${TARQ_PACKAGE_LIB} (= ${TARQ_DEB_VERSION})")
set(CPACK_DEBIAN_LIB_PACKAGE_SUGGESTS tarqfiscalprinter-dialogs)
# The libraries' packages let ldconfig run by trigger.
set(CPACK_DEBIAN_LIB_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/triggers)
set(CPACK_DEBIAN_DIALOGS_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/triggers)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${tarq_lib_dep}")
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "${tarq_lib_dep}, adduser")
set(CPACK_DEBIAN_TOOLS_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/postinst)
set(CPACK_DEBIAN_TOOLS_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "python3, ${tarq_lib_dep}")
set(CPACK_DEBIAN_PYTHON_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SHLIBDEPS OFF)

# The changelog of this version, as Debian keeps it (written once per build tree).
set(tarq_changelog ${PROJECT_BINARY_DIR}/packaging/changelog.Debian)
if(NOT EXISTS ${tarq_changelog}.gz)
  string(TIMESTAMP tarq_deb_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  file(WRITE ${tarq_changelog}
    "tarqfiscalprinter (${TARQ_DEB_VERSION}) unstable; urgency=medium\n\n"
    "  * Release ${PROJECT_VERSION}.\n\n"
    " -- ${CPACK_PACKAGE_CONTACT}  ${tarq_deb_date}\n")
  execute_process(COMMAND gzip -9nf ${tarq_changelog})
endif()

include(CPack)

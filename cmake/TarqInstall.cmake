# What `cmake --install` puts where, by package component:
#   lib      the shared library applications load
#   dialogs  the control's Qt dialogs, loaded from beside the library when one is shown
#   dev      headers, the link-time name, pkg-config and CMake package files, examples
#   tools    tarqfp, tarqfpd, tarqcommhub, fpsim, their man pages, systemd units, udev example
#   service  fpservice
#   python   the Python package over the C interface
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TARQ_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc)
# Debian package names; documents go into each package's own folder.
set(TARQ_PACKAGE_LIB libtarqfiscalprinterlib${PROJECT_VERSION_MAJOR})
set(TARQ_PACKAGE_DEV libtarqfiscalprinterlib-dev)
set(TARQ_PACKAGE_TOOLS tarqfp-tools)
set(TARQ_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/TarqFiscalPrinter)
set(TARQ_PYTHON_DIR lib/python3/dist-packages)

# Programs find the library (tarqfp register loads it by name) in the prefix they live in.
set(tarq_programs tarqfp tarqfpd tarqcommhub fpsim)
foreach(program IN LISTS tarq_programs)
  set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
endforeach()

install(TARGETS TarqFiscalPrinterLib EXPORT TarqFiscalPrinterTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT lib NAMELINK_COMPONENT dev)
install(FILES ${TARQ_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tarqfp COMPONENT dev)
if(TARGET TarqFiscalPrinterDialogs)
  install(TARGETS TarqFiscalPrinterDialogs LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    COMPONENT dialogs NAMELINK_SKIP)
endif()
install(TARGETS ${tarq_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
if(TARGET fpservice)
  install(TARGETS fpservice RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT service)
endif()

# find_package(TarqFiscalPrinter): the imported target TarqFiscalPrinter::TarqFiscalPrinterLib.
install(EXPORT TarqFiscalPrinterTargets NAMESPACE TarqFiscalPrinter::
  DESTINATION ${TARQ_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/TarqFiscalPrinterConfig.cmake.in
  ${PROJECT_BINARY_DIR}/TarqFiscalPrinterConfig.cmake INSTALL_DESTINATION ${TARQ_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TarqFiscalPrinterConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TarqFiscalPrinterConfig.cmake
  ${PROJECT_BINARY_DIR}/TarqFiscalPrinterConfigVersion.cmake
  DESTINATION ${TARQ_CMAKE_DIR} COMPONENT dev)
# The pkg-config file finds its prefix from where it lies, so the same file serves every prefix.
file(RELATIVE_PATH TARQ_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tarqfiscalprinter.pc.in
  ${PROJECT_BINARY_DIR}/tarqfiscalprinter.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tarqfiscalprinter.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/tools/tarqfp/examples/
  DESTINATION ${TARQ_DOC_DIR}/${TARQ_PACKAGE_DEV}/examples COMPONENT dev)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${TARQ_DOC_DIR}/${TARQ_PACKAGE_LIB}
  COMPONENT lib)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${TARQ_DOC_DIR}/${TARQ_PACKAGE_DEV}
  COMPONENT dev)

# systemd units and the udev example name the programs where this prefix puts them, so they are
# written at install time (a package installs into its own prefix).
foreach(unit tarqfpd.service tarqcommhub.service)
  install(CODE "
    set(TARQ_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    configure_file(\"${PROJECT_SOURCE_DIR}/packaging/user/${unit}.in\"
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/user/${unit}\" @ONLY)
    " COMPONENT tools)
endforeach()
install(CODE "
  set(TARQ_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/system/tarqfpd.service.in\"
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/system/tarqfpd.service\" @ONLY)
  " COMPONENT tools)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/sysusers/tarqfpd.conf
  DESTINATION lib/sysusers.d COMPONENT tools)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/udev/99-fiscal-printer.rules
  DESTINATION ${TARQ_DOC_DIR}/${TARQ_PACKAGE_TOOLS}/examples COMPONENT tools)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/bindings/python/tarqfp DESTINATION ${TARQ_PYTHON_DIR}
  COMPONENT python PATTERN __pycache__ EXCLUDE)

# Man pages from each program's --help, where help2man is at hand.
find_program(HELP2MAN help2man)
if(HELP2MAN AND NOT TARQ_SANITIZE)  # the plain tree's programs make the pages
  set(tarq_man_programs
    "tarqfp|drive a fiscal printer with JSON requests"
    "tarqfpd|serve fiscal printers over HTTP with JSON"
    "tarqcommhub|share serial lines among programs"
    "fpsim|a virtual fiscal printer on a pseudo-terminal"
    "fpservice|service program for fiscal printers")
  set(tarq_man_pages)
  foreach(entry IN LISTS tarq_man_programs)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 program)
    list(GET entry 1 summary)
    if(NOT TARGET ${program})
      continue()
    endif()
    set(page ${PROJECT_BINARY_DIR}/man/${program}.1)
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
        ${HELP2MAN} --no-info --no-discard-stderr --version-string=${PROJECT_VERSION}
        --name=${summary} --output=${page} $<TARGET_FILE:${program}>
      COMMAND gzip -9nf ${page}
      DEPENDS ${program} VERBATIM)
    set(page ${page}.gz)
    list(APPEND tarq_man_pages ${page})
    set(component tools)
    if(program STREQUAL "fpservice")
      set(component service)
    endif()
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component}
      OPTIONAL)
  endforeach()
  add_custom_target(tarq_man_pages ALL DEPENDS ${tarq_man_pages})
endif()

include(${CMAKE_CURRENT_LIST_DIR}/TarqPackage.cmake)

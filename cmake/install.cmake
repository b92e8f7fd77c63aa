# Installing and packaging. `cmake --install` puts under the prefix (GNUInstallDirs):
#   lib/libzortf_engine.a, lib/libzortf_data.a   the two libraries
#   include/zortf/<folder>/*.h                   their headers, named by folder as in the build
#   bin/zortf                                    the command, when it is built
#   lib/cmake/zortf/                             the CMake package: find_package(zortf CONFIG) gives
#                                                zortf::engine and zortf::data
#   lib/pkgconfig/zortf.pc                       the same for pkg-config (both libraries)
# and `cpack` (target package) makes a Debian package of these files.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZORTF_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/zortf)

install(TARGETS zortf_engine zortf_data EXPORT zortfTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zortf
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zortf)
if(TARGET zortf)
  install(TARGETS zortf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(EXPORT zortfTargets NAMESPACE zortf:: DESTINATION ${ZORTF_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/zortfConfig.cmake.in
  ${PROJECT_BINARY_DIR}/zortfConfig.cmake INSTALL_DESTINATION ${ZORTF_INSTALL_CMAKEDIR})
# 0.x: a new minor version may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zortfConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zortfConfig.cmake ${PROJECT_BINARY_DIR}/zortfConfigVersion.cmake
  DESTINATION ${ZORTF_INSTALL_CMAKEDIR})

# zortf.pc names its folders relative to itself, so that the installed tree may move (a --prefix at
# install time, an unpacked package). The libraries are static: what they link themselves is in
# Requires.private, which `pkg-config --static` adds.
file(RELATIVE_PATH ZORTF_PC_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" ZORTF_PC_PREFIX "${ZORTF_PC_PREFIX}")
file(RELATIVE_PATH ZORTF_PC_LIBDIR ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH ZORTF_PC_INCLUDEDIR ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
list(JOIN ZORTF_SANITIZER_LINK_OPTIONS " " ZORTF_PC_LINK_OPTIONS)
configure_file(${CMAKE_CURRENT_LIST_DIR}/zortf.pc.in ${PROJECT_BINARY_DIR}/zortf.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zortf.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The Debian package zortf: everything above, under /usr. A project that adds zortf as a subfolder
# packages itself.
if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()
# The shared libraries the command needs become its dependencies (dpkg-shlibdeps, from dpkg-dev);
# the development packages that a program linking the libraries needs are suggested.
set(ZORTF_PACKAGE_MAINTAINER "zortf maintainers <maintainers@users.noreply.c-seed-f0f483f0.example>"
  CACHE STRING "The maintainer named in the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zortf)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ZORTF_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fills RTF report templates with data")
set(CPACK_PACKAGE_DESCRIPTION
  "zortf fills report templates written in any word processor and saved as RTF: tags between two \
backslashes name dataset fields, variables, expressions, format functions and blocks that repeat \
or choose parts. The package holds the command zortf, which renders templates from SQLite queries, \
CSV and JSON files, and the C++20 static libraries with their headers, CMake package and \
pkg-config file.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS
  "libicu-dev, libjpeg-dev, libpng-dev, libtiff-dev, libgif-dev, libsqlite3-dev, nlohmann-json3-dev, pkg-config")
include(CPack)

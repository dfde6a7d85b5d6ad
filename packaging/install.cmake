# Installation of the program and its desktop integration, and the Debian package.
include(GNUInstallDirs)

# Installing needs only the programs and the man page (target tavo_installed), not every test
# and benchmark.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(TAVO_APP_ID io.github.tavo.Tavo)

install(TARGETS tavo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/${TAVO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/tavo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/${TAVO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages go in compressed, without a time stamp, as Debian keeps them.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(TAVO_MAN_GZ ${CMAKE_CURRENT_BINARY_DIR}/tavo.1.gz)
add_custom_command(OUTPUT ${TAVO_MAN_GZ}
    COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/packaging/tavo.1 > ${TAVO_MAN_GZ}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/tavo.1 VERBATIM)
add_custom_target(tavo_man ALL DEPENDS ${TAVO_MAN_GZ})
install(FILES ${TAVO_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
set(TAVO_ANALYZE_MAN_GZ ${CMAKE_CURRENT_BINARY_DIR}/tavo-analyze.1.gz)
add_custom_command(OUTPUT ${TAVO_ANALYZE_MAN_GZ}
    COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/packaging/tavo-analyze.1
            > ${TAVO_ANALYZE_MAN_GZ}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/tavo-analyze.1 VERBATIM)
add_custom_target(tavo_analyze_man ALL DEPENDS ${TAVO_ANALYZE_MAN_GZ})
install(FILES ${TAVO_ANALYZE_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The package's copyright file (machine-readable: the program's license and the libraries'
# licenses) and its changelog, a native package's, whose newest entry is this version.
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog TAVO_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT TAVO_CHANGELOG_TOP MATCHES "^tavo \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog begins with \"${TAVO_CHANGELOG_TOP}\", "
                        "not with an entry for tavo ${PROJECT_VERSION}")
endif()
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(TAVO_CHANGELOG_GZ ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${TAVO_CHANGELOG_GZ}
    COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog
            > ${TAVO_CHANGELOG_GZ}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(tavo_changelog ALL DEPENDS ${TAVO_CHANGELOG_GZ})
install(FILES ${TAVO_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack -G DEB: tavo_<version>_<arch>.deb; the shared libraries it needs are found by
# dpkg-shlibdeps (libsndfile, Qt, FFTW…), the window system plug-ins and the fonts are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-channel FFT analyzer")
set(CPACK_PACKAGE_DESCRIPTION
    "TAVO is a software two-channel FFT analyzer with built-in function generators.\n\
It shows time waveforms, spectra, correlation, transfer function, coherence\n\
and Nyquist plots of generated signals, of the sound card's input or of\n\
recorded text and sound files, and saves the curves as text files.\n\
\n\
The package also holds tavo-analyze, which analyzes whole recordings without\n\
a window, and the tavo Python module over the same analysis.")
set(CPACK_PACKAGE_CONTACT "TAVO developers <tavo-devel@lists.tavo-analyzer.org>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tavo-analyzer.org")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-urw-base35, fonts-dejavu-core")
# The Python module is an extension for the one Python version it was built with.
if(TAVO_PYTHON_MODULE)
    execute_process(COMMAND ${TAVO_PYTHON} -c
                            "import sys; print('%d.%d' % sys.version_info[:2])"
                    OUTPUT_VARIABLE TAVO_PYTHON_VERSION OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE "\\.([0-9]+)$" "" TAVO_PYTHON_MAJOR ${TAVO_PYTHON_VERSION})
    string(REGEX REPLACE "^[0-9]+\\." "" TAVO_PYTHON_MINOR ${TAVO_PYTHON_VERSION})
    math(EXPR TAVO_PYTHON_NEXT "${TAVO_PYTHON_MINOR} + 1")
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", python3 (>= ${TAVO_PYTHON_VERSION}~), "
                  "python3 (<< ${TAVO_PYTHON_MAJOR}.${TAVO_PYTHON_NEXT})")
endif()
# The tavo Python module (built for Debian's python3) needs NumPy; tavo.dask needs Dask.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, qt6-translations-l10n, python3-numpy")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-distributed")
set(CPACK_STRIP_FILES ON)
set(CPACK_TAVO_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/strip_notes.cmake)
include(CPack)

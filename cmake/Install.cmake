# Install rules and the Debian packages. Include from the top-level CMakeLists.txt after every
# target is defined (it ends with include(CPack)).
#
# Two components, one package each: "convert" (lumivex-convert, its lists, man page and shell
# completion; no Qt) and "wizard" (lumivex and its desktop files, and lumivex-preview, which
# depend on the first).

include(GNUInstallDirs)

set(LUMIVEX_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(LUMIVEX_MAINTAINER "Lumivex developers <lumivex@users.noreply.github.com>"
    CACHE STRING "Maintainer field of the Debian packages and their changelogs")
set(LUMIVEX_HOMEPAGE "https://github.com/lumivex/lumivex"
    CACHE STRING "Home page of the project: the packages' Homepage field, the man pages")

# What belongs with the desktop (MIME type, help topics) goes with the wizard when it is built.
set(lumivex_desktop_component convert)
if(TARGET lumivex)
  set(lumivex_desktop_component wizard)
endif()
set(lumivex_docdir_convert ${CMAKE_INSTALL_DATADIR}/doc/lumivex-convert)
set(lumivex_docdir_wizard ${CMAKE_INSTALL_DATADIR}/doc/lumivex)

if(TARGET lumivex-convert)
  install(TARGETS lumivex-convert RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT convert)
endif()
if(TARGET lumivex)
  install(TARGETS lumivex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT wizard)
endif()
# The picture program draws with Qt Gui: it goes with the wizard, not with the toolkit-free
# converter.
if(TARGET lumivex-preview)
  install(TARGETS lumivex-preview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT wizard)
endif()

# The class lists of today's libraries, for --lists modern (and as a settings file of the wizard).
if(DEFINED LUMIVEX_MODERN_LISTS)
  install(FILES ${LUMIVEX_MODERN_LISTS} DESTINATION ${CMAKE_INSTALL_DATADIR}/lumivex
          COMPONENT convert)
endif()
# The table of --target lcl, beside the lists.
if(DEFINED LUMIVEX_LCL_TABLE)
  install(FILES ${LUMIVEX_LCL_TABLE} DESTINATION ${CMAKE_INSTALL_DATADIR}/lumivex
          COMPONENT convert)
endif()

# Desktop integration: the MIME type of form files always, the rest with the wizard that the
# desktop entry starts.
install(FILES ${LUMIVEX_PACKAGING_DIR}/lumivex-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME lumivex.xml
        COMPONENT ${lumivex_desktop_component})
if(TARGET lumivex)
  install(FILES ${LUMIVEX_PACKAGING_DIR}/lumivex.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT wizard)
  configure_file(${LUMIVEX_PACKAGING_DIR}/io.github.lumivex.Lumivex.metainfo.xml
                 ${PROJECT_BINARY_DIR}/io.github.lumivex.Lumivex.metainfo.xml @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/io.github.lumivex.Lumivex.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT wizard)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${LUMIVEX_PACKAGING_DIR}/icons/hicolor/${size}x${size}/apps/lumivex.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            COMPONENT wizard)
  endforeach()
  install(FILES ${LUMIVEX_PACKAGING_DIR}/icons/lumivex.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT wizard)
endif()

# Shell completion of lumivex-convert, printed by the program from its option table, where
# Debian's shells look for it.
if(TARGET lumivex-convert AND NOT CMAKE_CROSSCOMPILING)
  set(lumivex_completion_dir ${PROJECT_BINARY_DIR}/completion)
  set(lumivex_completions ${lumivex_completion_dir}/lumivex-convert
                          ${lumivex_completion_dir}/_lumivex-convert
                          ${lumivex_completion_dir}/lumivex-convert.fish)
  add_custom_command(
    OUTPUT ${lumivex_completions}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${lumivex_completion_dir}
    COMMAND lumivex-convert --completion bash > ${lumivex_completion_dir}/lumivex-convert
    COMMAND lumivex-convert --completion zsh > ${lumivex_completion_dir}/_lumivex-convert
    COMMAND lumivex-convert --completion fish > ${lumivex_completion_dir}/lumivex-convert.fish
    DEPENDS lumivex-convert
    COMMENT "Shell completion of lumivex-convert")
  add_custom_target(lumivex_completion ALL DEPENDS ${lumivex_completions})
  install(FILES ${lumivex_completion_dir}/lumivex-convert
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT convert)
  install(FILES ${lumivex_completion_dir}/_lumivex-convert
          DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions COMPONENT convert)
  install(FILES ${lumivex_completion_dir}/lumivex-convert.fish
          DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d COMPONENT convert)
  if(LUMIVEX_BUILD_TESTS)
    add_test(NAME completion_check COMMAND ${LUMIVEX_PACKAGING_DIR}/check-completion.sh
                                           ${lumivex_completion_dir} $<TARGET_FILE:lumivex-convert>)
    set_tests_properties(completion_check PROPERTIES LABELS packaging)
  endif()
endif()

# Help topics, with the version filled in, to read in a browser (the wizard has them built in).
set(LUMIVEX_VERSION ${PROJECT_VERSION})
file(GLOB lumivex_help_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/wizard/help/*.html)
set(LUMIVEX_HELP_BUILD_DIR ${PROJECT_BINARY_DIR}/help)
set(lumivex_help_files)
foreach(source ${lumivex_help_sources})
  get_filename_component(name ${source} NAME)
  configure_file(${source} ${LUMIVEX_HELP_BUILD_DIR}/${name} @ONLY)
  list(APPEND lumivex_help_files ${LUMIVEX_HELP_BUILD_DIR}/${name})
endforeach()
file(GLOB lumivex_help_pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/wizard/help/*.png)
install(FILES ${lumivex_help_files} ${lumivex_help_pictures} DESTINATION ${lumivex_docdir_wizard}/help
        COMPONENT ${lumivex_desktop_component})

# Man pages from their scdoc sources (the home page filled in), compressed as Debian expects.
set(lumivex_filter ${CMAKE_CURRENT_LIST_DIR}/Filter.cmake)
find_program(LUMIVEX_SCDOC scdoc)
find_program(LUMIVEX_GZIP gzip)
if(LUMIVEX_SCDOC AND LUMIVEX_GZIP)
  set(lumivex_man_pages)
  set(lumivex_man_programs)
  foreach(program lumivex lumivex-convert lumivex-preview)
    if(TARGET ${program})
      list(APPEND lumivex_man_programs ${program})
    endif()
  endforeach()
  foreach(page IN LISTS lumivex_man_programs)
    set(source ${PROJECT_BINARY_DIR}/man/${page}.1.scd)
    configure_file(${LUMIVEX_PACKAGING_DIR}/man/${page}.1.scd ${source} @ONLY)
    set(page_out ${PROJECT_BINARY_DIR}/man/${page}.1)
    add_custom_command(
      OUTPUT ${page_out} ${page_out}.gz
      COMMAND ${CMAKE_COMMAND} -DTOOL=${LUMIVEX_SCDOC} -DINPUT=${source} -DOUTPUT=${page_out} -P
              ${lumivex_filter}
      COMMAND ${CMAKE_COMMAND} -DTOOL=${LUMIVEX_GZIP} -DARGS=-9n -DINPUT=${page_out}
              -DOUTPUT=${page_out}.gz -P ${lumivex_filter}
      DEPENDS ${source} ${lumivex_filter}
      COMMENT "Man page ${page}.1"
      VERBATIM)
    list(APPEND lumivex_man_pages ${page_out}.gz)
    set(component convert)
    if(page STREQUAL lumivex OR page STREQUAL lumivex-preview)
      set(component wizard)
    endif()
    install(FILES ${page_out}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
  endforeach()
  add_custom_target(lumivex_man ALL DEPENDS ${lumivex_man_pages})
else()
  message(STATUS "scdoc or gzip not found: the man pages are not built")
endif()

# Documentation of each package: copyright and changelogs. The Debian changelog's date is
# SOURCE_DATE_EPOCH's when it is set, so that two builds of one source are the same.
if(LUMIVEX_GZIP)
  string(TIMESTAMP lumivex_changelog_date "%a, %d %b %Y 00:00:00 +0000" UTC)
  set(lumivex_debian_changelog ${PROJECT_BINARY_DIR}/doc/changelog.Debian)
  file(
    WRITE ${lumivex_debian_changelog}.in
    "lumivex (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
    "  * Built from the Lumivex sources; see changelog.gz for the changes.\n\n"
    " -- ${LUMIVEX_MAINTAINER}  ${lumivex_changelog_date}\n")
  configure_file(${lumivex_debian_changelog}.in ${lumivex_debian_changelog} COPYONLY)
  add_custom_command(
    OUTPUT ${lumivex_debian_changelog}.gz ${PROJECT_BINARY_DIR}/doc/changelog.gz
    COMMAND ${CMAKE_COMMAND} -DTOOL=${LUMIVEX_GZIP} -DARGS=-9n -DINPUT=${lumivex_debian_changelog}
            -DOUTPUT=${lumivex_debian_changelog}.gz -P ${lumivex_filter}
    COMMAND ${CMAKE_COMMAND} -DTOOL=${LUMIVEX_GZIP} -DARGS=-9n -DINPUT=${PROJECT_SOURCE_DIR}/CHANGELOG.md
            -DOUTPUT=${PROJECT_BINARY_DIR}/doc/changelog.gz -P ${lumivex_filter}
    DEPENDS ${lumivex_debian_changelog} ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${lumivex_filter}
    COMMENT "Package changelogs"
    VERBATIM)
  add_custom_target(lumivex_changelogs ALL DEPENDS ${lumivex_debian_changelog}.gz
                                                   ${PROJECT_BINARY_DIR}/doc/changelog.gz)
endif()
set(lumivex_components convert)
if(TARGET lumivex)
  list(APPEND lumivex_components wizard)
endif()
foreach(component IN LISTS lumivex_components)
  if(LUMIVEX_GZIP)
    install(FILES ${lumivex_debian_changelog}.gz ${PROJECT_BINARY_DIR}/doc/changelog.gz
            DESTINATION ${lumivex_docdir_${component}} COMPONENT ${component})
  endif()
  install(FILES ${LUMIVEX_PACKAGING_DIR}/copyright DESTINATION ${lumivex_docdir_${component}}
          COMPONENT ${component})
endforeach()

if(LUMIVEX_BUILD_TESTS)
  add_test(NAME install_check COMMAND ${LUMIVEX_PACKAGING_DIR}/check-install.sh ${PROJECT_BINARY_DIR})
  add_test(NAME package_check COMMAND ${LUMIVEX_PACKAGING_DIR}/check-deb.sh ${PROJECT_BINARY_DIR})
  set_tests_properties(install_check package_check PROPERTIES SKIP_RETURN_CODE 77 LABELS packaging)
endif()

# Debian packages: cpack -G DEB makes lumivex-convert_VERSION_ARCH.deb and, with the wizard,
# lumivex_VERSION_ARCH.deb, which depends on the converter of the same version. With
# SOURCE_DATE_EPOCH set, two runs give the same bytes (the archives' times are clamped to it).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumivex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Lumivex developers")
set(CPACK_PACKAGE_CONTACT "${LUMIVEX_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${lumivex_components})
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LUMIVEX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LUMIVEX_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_CONVERT_PACKAGE_NAME lumivex-convert)
set(CPACK_DEBIAN_WIZARD_PACKAGE_NAME lumivex)
set(CPACK_DEBIAN_CONVERT_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_WIZARD_PACKAGE_SECTION devel)
set(CPACK_COMPONENT_CONVERT_DESCRIPTION
    "convert Delphi form files into Pascal units
lumivex-convert reads a Delphi form file (.dfm, binary or text, or .lfm) and
writes an Object Pascal unit that creates the same form at run time, by code,
without the form file. It converts one form or whole folders of forms on all
processors, from scripts and build files.
.
This package holds the command-line converter alone, without a graphical
toolkit, for build servers; the wizard is in the package lumivex.")
set(CPACK_COMPONENT_WIZARD_DESCRIPTION
    "wizard that converts Delphi form files into Pascal units
Lumivex reads a Delphi form file (.dfm, binary or text, or .lfm) and writes an
Object Pascal unit that creates the same form at run time, by code, without
the form file.
.
This package holds the desktop wizard, lumivex, which walks through one form
at a time: the form's text, the options and class lists, the unit and its
saving. It gives the same unit as lumivex-convert for the same form and
options. With it comes lumivex-preview, which draws the picture of a form from
the form file alone, without a display.")
set(CPACK_COMPONENT_WIZARD_DEPENDS convert)
include(CPack)

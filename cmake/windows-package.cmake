# The zip a Windows user downloads: the programs, a ready SPACEBLK.DAT beside
# them (the 81-piece set), the sample inventories, a README.txt and the
# manual pages as HTML, every text file with CR LF line ends.  The programs
# and pages come from GAGESTACK_PROGRAMS.

# Manual pages as HTML, made from the same sources at build time (Debian:
# mandoc, or groff).
find_program(MANDOC_PROGRAM mandoc)
find_program(GROFF_PROGRAM groff)
set(manual_pages)
foreach(program ${GAGESTACK_PROGRAMS})
  set(page ${PROJECT_SOURCE_DIR}/${program}/${program}.1)
  set(html ${PROJECT_BINARY_DIR}/manual/${program}.html)
  if(MANDOC_PROGRAM)
    set(render ${MANDOC_PROGRAM} -T html ${page})
  elseif(GROFF_PROGRAM)
    set(render ${GROFF_PROGRAM} -man -T html ${page})
  else()
    message(FATAL_ERROR "The manual pages of the Windows zip need mandoc or groff (Debian: apt-get install mandoc)")
  endif()
  add_custom_command(OUTPUT ${html}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/manual
    COMMAND ${render} > ${html}
    DEPENDS ${page}
    COMMENT "Manual page ${program}.1 as HTML"
    VERBATIM)
  list(APPEND manual_pages ${html})
endforeach()
add_custom_target(manual_html ALL DEPENDS ${manual_pages})

# Text files with Windows line ends.
set(text_dir ${PROJECT_BINARY_DIR}/windows-text)
file(GLOB inventories RELATIVE ${PROJECT_SOURCE_DIR}/inventories ${PROJECT_SOURCE_DIR}/inventories/*.DAT
     ${PROJECT_SOURCE_DIR}/inventories/*_CERT.csv)
set(inventory_files)
foreach(name ${inventories})
  configure_file(${PROJECT_SOURCE_DIR}/inventories/${name} ${text_dir}/inventories/${name}
                 @ONLY NEWLINE_STYLE CRLF)
  list(APPEND inventory_files ${text_dir}/inventories/${name})
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/inventories/INCH81.DAT ${text_dir}/SPACEBLK.DAT @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_CURRENT_LIST_DIR}/README-windows.txt ${text_dir}/README.txt @ONLY NEWLINE_STYLE CRLF)

install(TARGETS ${GAGESTACK_PROGRAMS} RUNTIME DESTINATION .)
install(FILES ${text_dir}/SPACEBLK.DAT ${text_dir}/README.txt DESTINATION .)
install(FILES ${inventory_files} DESTINATION inventories)
install(FILES ${manual_pages} DESTINATION manual)

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "gagestack developers")
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
set(CPACK_GENERATOR ZIP)
include(CPack)

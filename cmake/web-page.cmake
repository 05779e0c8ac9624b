# The web page in the packages: share/gagestack/web/ of the install and
# the Debian package, web\ of the Windows zip.  The page is built by
# emscripten (web/), whatever this build's own compiler: as a build of its
# own in ${PROJECT_BINARY_DIR}/web when emcmake is found, or taken as built
# before from GAGESTACK_WEB_PAGE (the page folder of a web build, such as
# build-web/page).  Without either the packages go without it.
# Sets GAGESTACK_SHIPPED_PAGE to the page folder shipped, or to "".

set(GAGESTACK_WEB_PAGE "" CACHE PATH "A page folder built before (build-web/page) to ship instead of building one")
find_program(EMCMAKE_PROGRAM emcmake)

set(GAGESTACK_SHIPPED_PAGE "")
if(GAGESTACK_WEB_PAGE)
  set(GAGESTACK_SHIPPED_PAGE ${GAGESTACK_WEB_PAGE})
elseif(EMCMAKE_PROGRAM)
  include(ExternalProject)
  set(web_build ${PROJECT_BINARY_DIR}/web)
  ExternalProject_Add(web_page
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${web_build}
    CONFIGURE_COMMAND ${EMCMAKE_PROGRAM} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR>
                      -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    # Serially and on its own: the outer make gives it no job slots.
    BUILD_COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS ${CMAKE_COMMAND} --build <BINARY_DIR> --target page
    # This build does not see the page's sources: the web build looks.
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
  set(GAGESTACK_SHIPPED_PAGE ${web_build}/page)
else()
  message(STATUS "No emscripten (emcmake): the packages go without the web page")
endif()

if(GAGESTACK_SHIPPED_PAGE)
  if(WIN32)
    set(destination web)
  else()
    include(GNUInstallDirs)
    set(destination ${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME}/web)
  endif()
  install(DIRECTORY ${GAGESTACK_SHIPPED_PAGE}/ DESTINATION ${destination})
endif()

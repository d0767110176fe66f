# The browser build's libraries: SDL2, Bullet and SQLite compiled for WebAssembly by
# scripts/build-web into ORCHARD_WEB_DEPS, and Debian's header-only libraries seen through their own
# folders only (never the host's C library headers). Defines the targets the desktop build finds
# with find_package.
set(ORCHARD_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Libraries compiled for the web build")
set(web_lib ${ORCHARD_WEB_DEPS}/lib)
set(web_include ${ORCHARD_WEB_DEPS}/include)

# Start-up faults are reported as exceptions, as on the desktop.
# The C++ library's gaps (coroutines under their old name, no bit_cast, no jthread) are filled from web/compat.
add_compile_options(-fexceptions -Wno-unknown-warning-option -Wno-deprecated-experimental-coroutine
                    "SHELL:-isystem ${PROJECT_SOURCE_DIR}/web/compat"
                    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/web/compat/LibraryGaps.h>")
add_link_options(-fexceptions)

function(orchard_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  if(ARGN)
    set_target_properties(${name} PROPERTIES ${ARGN})
  endif()
endfunction()

orchard_web_library(glm::glm INTERFACE_INCLUDE_DIRECTORIES ${web_include}/header-only)
orchard_web_library(nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES ${web_include}/header-only)
orchard_web_library(SQLite::SQLite3 INTERFACE_INCLUDE_DIRECTORIES ${web_include}
                    INTERFACE_LINK_LIBRARIES ${web_lib}/libsqlite3.a)
orchard_web_library(SDL2::SDL2 INTERFACE_INCLUDE_DIRECTORIES ${web_include}/SDL2
                    INTERFACE_LINK_LIBRARIES ${web_lib}/libSDL2.a)
orchard_web_library(OpenGL::GL)
set(BULLET_INCLUDE_DIRS ${web_include}/bullet)
set(BULLET_LIBRARIES ${web_lib}/libBulletDynamics.a ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a)

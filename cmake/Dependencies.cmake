# Third-party libraries, all from Debian packages (scripts/setup-deps installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Boost 1.74 REQUIRED COMPONENTS thread filesystem)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(LUA52 REQUIRED IMPORTED_TARGET lua5.2)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(OGG REQUIRED IMPORTED_TARGET ogg)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbis vorbisfile vorbisenc)
pkg_check_modules(THEORA REQUIRED IMPORTED_TARGET theoradec theoraenc)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)

# luabind's pkg-config file names the Lua it was built for; we link it by hand.
find_library(LUABIND_LIBRARY NAMES luabind REQUIRED)
find_path(LUABIND_INCLUDE_DIR luabind/luabind.hpp REQUIRED)
add_library(Luabind INTERFACE)
target_link_libraries(Luabind INTERFACE ${LUABIND_LIBRARY} PkgConfig::LUA52)
target_include_directories(Luabind SYSTEM INTERFACE ${LUABIND_INCLUDE_DIR})
target_compile_definitions(Luabind INTERFACE LUABIND_USE_CXX11 BOOST_BIND_GLOBAL_PLACEHOLDERS)
# luabind places 16-byte-aligned instance records in Lua's 8-byte-aligned userdata; x86-64 does not
# care, but UBSan's alignment check fires inside luabind's headers. Off for luabind users only.
if(BRINEMOOR_SANITIZE)
    target_compile_options(Luabind INTERFACE -fno-sanitize=alignment)
endif()

find_path(RAPIDXML_INCLUDE_DIR rapidxml.hpp PATH_SUFFIXES rapidxml REQUIRED)
add_library(RapidXml INTERFACE)
target_include_directories(RapidXml SYSTEM INTERFACE ${RAPIDXML_INCLUDE_DIR})

find_path(UTF8CPP_INCLUDE_DIR utf8.h PATH_SUFFIXES utf8cpp REQUIRED)
add_library(Utf8Cpp INTERFACE)
target_include_directories(Utf8Cpp SYSTEM INTERFACE ${UTF8CPP_INCLUDE_DIR})

if(BRINEMOOR_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()
if(BRINEMOOR_BENCH)
    find_package(benchmark QUIET)
endif()

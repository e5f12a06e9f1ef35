# Every outside library, found the way Debian 12 packages it.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache DebugUtils)
  find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
endforeach()
add_library(recast_navigation INTERFACE)
target_include_directories(recast_navigation SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(recast_navigation INTERFACE
  ${RECAST_DetourCrowd_LIBRARY} ${RECAST_DetourTileCache_LIBRARY} ${RECAST_Detour_LIBRARY}
  ${RECAST_Recast_LIBRARY} ${RECAST_DebugUtils_LIBRARY})

find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(spdlog CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(CURL REQUIRED)

if(CROC_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(CROC_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

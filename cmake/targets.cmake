# The libraries glob their folders, so adding a source file needs no edit here. Reflected
# types are registered by explicit calls (each folder's register_types.cpp), not by static
# initialisers, so the libraries link as plain static archives.
set(SKYHOOK_SRC ${PROJECT_SOURCE_DIR}/src)

function(skyhook_depends target)
  target_link_libraries(${target} PUBLIC ${ARGN})
endfunction()

file(GLOB SKYHOOK_PLATFORM_SOURCES CONFIGURE_DEPENDS ${SKYHOOK_SRC}/platform/*/*.cpp)
list(FILTER SKYHOOK_PLATFORM_SOURCES EXCLUDE REGEX "/platform/render/")
add_library(skyhook_platform STATIC ${SKYHOOK_PLATFORM_SOURCES})
target_include_directories(skyhook_platform PUBLIC ${SKYHOOK_SRC})
target_compile_definitions(skyhook_platform PUBLIC
  SKYHOOK_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets" SKYHOOK_VERSION="${PROJECT_VERSION}")
target_link_libraries(skyhook_platform PUBLIC glm::glm nlohmann_json::nlohmann_json
  PkgConfig::BULLET RecastNavigation::DetourCrowd RecastNavigation::Recast PkgConfig::STB)
skyhook_precompile(skyhook_platform)

# The renderer and the window backend of this build: the only code that knows SDL and OpenGL.
file(GLOB SKYHOOK_RENDER_SOURCES CONFIGURE_DEPENDS ${SKYHOOK_SRC}/platform/render/*.cpp
  ${SKYHOOK_SRC}/platform/backend/sdl/*.cpp)
if(SKYHOOK_RENDER_SOURCES)
  add_library(skyhook_render STATIC ${SKYHOOK_RENDER_SOURCES})
  skyhook_depends(skyhook_render skyhook_platform)
  target_link_libraries(skyhook_render PUBLIC SDL2::SDL2 PkgConfig::EPOXY imgui_backends)
  skyhook_reuse_headers(skyhook_render skyhook_platform)
endif()

file(GLOB_RECURSE SKYHOOK_AI_SOURCES CONFIGURE_DEPENDS ${SKYHOOK_SRC}/ai/*.cpp)
if(SKYHOOK_AI_SOURCES)
  add_library(skyhook_ai STATIC ${SKYHOOK_AI_SOURCES})
  skyhook_depends(skyhook_ai skyhook_platform)
  skyhook_reuse_headers(skyhook_ai skyhook_platform)
endif()

set(SKYHOOK_GAME_SOURCES)
foreach(dir game flow player combat services ui)
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${SKYHOOK_SRC}/${dir}/*.cpp)
  list(APPEND SKYHOOK_GAME_SOURCES ${dir_sources})
endforeach()
if(SKYHOOK_GAME_SOURCES)
  add_library(skyhook_game STATIC ${SKYHOOK_GAME_SOURCES})
  skyhook_depends(skyhook_game skyhook_platform)
  if(TARGET skyhook_ai)
    skyhook_depends(skyhook_game skyhook_ai)
  endif()
  skyhook_reuse_headers(skyhook_game skyhook_platform)
endif()

# Every library of ours that exists, in dependency order (highest first).
set(SKYHOOK_LIBS)
foreach(lib skyhook_game skyhook_ai skyhook_render skyhook_platform)
  if(TARGET ${lib})
    list(APPEND SKYHOOK_LIBS ${lib})
  endif()
endforeach()

file(GLOB SKYHOOK_APP_SOURCES CONFIGURE_DEPENDS ${SKYHOOK_SRC}/app/*.cpp)
list(FILTER SKYHOOK_APP_SOURCES EXCLUDE REGEX "/main\\.cpp$")
if(SKYHOOK_APP_SOURCES)
  add_library(skyhook_app STATIC ${SKYHOOK_APP_SOURCES})
  skyhook_depends(skyhook_app ${SKYHOOK_LIBS})
  skyhook_reuse_headers(skyhook_app skyhook_platform)
  list(PREPEND SKYHOOK_LIBS skyhook_app)
endif()

add_executable(skyhook ${SKYHOOK_SRC}/app/main.cpp)
target_link_libraries(skyhook PRIVATE ${SKYHOOK_LIBS})

# The soak driver (scripts/soak builds it): the command line with a trace sink that measures.
add_executable(skyhook_soak EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tools/soak_main.cpp)
target_link_libraries(skyhook_soak PRIVATE ${SKYHOOK_LIBS})
